#pragma once
// A tween of one value reached through a getter and a setter (a float field, a position, a colour,
// a rotation). The getter is read once, when the tween starts (or at From()); the setter is called
// every frame the tween moves, only while the target (if any) is alive.
#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

namespace platform {

template <Tweenable T>
class Tweener : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Key, Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

    // Made, registered with the current world's manager and started on the next tween update.
    static std::shared_ptr<Tweener> Create(Getter getter, Setter setter, T endValue, float duration) {
        return Register(
            std::make_shared<Tweener>(Key{}, std::move(getter), std::move(setter), endValue, duration));
    }

    TweenHandle From(bool relative = false) override { return From(end_, relative); }
    // Starts from `from` (or the current value plus `from`) and tweens to the current value.
    TweenHandle From(T from, bool relative = false) {
        if (started() || !IsActive() || !TargetAlive()) return Self();
        end_ = getter_();
        start_ = relative ? TweenValue<T>::Add(end_, from) : from;
        fromSet_ = true;
        setter_(start_);  // at once, so the target does not sit at the old value through the delay
        return Self();
    }

    // Meaningful once the tween has started (or after From()).
    T startValue() const { return start_; }
    T endValue() const { return end_; }

  protected:
    void Startup() override {
        if (!fromSet_) {
            start_ = getter_();
            if (relative()) end_ = TweenValue<T>::Add(start_, end_);
        }
        change_ = TweenValue<T>::Change(start_, end_);
    }
    void Apply(const Sample& s) override { setter_(ValueAt(s)); }
    T ValueAt(const Sample& s) const {
        // The ends are exact, not start + change, which can miss them by a rounding step.
        if (s.loops == 0 && s.eased == 0) return start_;
        if (s.loops == 0 && s.eased == 1) return end_;
        return TweenValue<T>::At(start_, change_, static_cast<double>(s.loops) + s.eased);
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    T change_{};
    bool fromSet_ = false;
};

}  // namespace platform
