/*
 * Builds ready-made tweens on top of Tweener and Tween: an alpha fade, a plain float run, a timer
 * and an empty sequence. The value tweens wrap the caller's functions in lambdas and leave the
 * stepping to Tweener, while the timer completes after a duration in which nothing is applied.
 */
#include "platform/tween/ValueTweens.h"

#include <utility>

namespace platform::tween {
namespace {
// A tween that changes nothing: it only waits out its duration.
class Interval final : public Tween {
  public:
    Interval(Key, float duration) : Tween(duration) {}
    static TweenHandle Create(float duration) {
        return Register(std::make_shared<Interval>(Key{}, duration));
    }

  protected:
    void Apply(const Sample&) override {}
};
}  // namespace

std::shared_ptr<Tweener<float>> ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                                        float endAlpha, float duration) {
    auto get = [getter] { return getter().a; };
    // `get` must take its copy of the getter before this line moves the original away; the other
    // way round it would hold a moved-from function.
    auto set = [getter = std::move(getter), setter = std::move(setter)](float a) {
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return Tweener<float>::Create(std::move(get), std::move(set), endAlpha, duration);
}

std::shared_ptr<Tweener<float>> Float(float from, float to, float duration,
                                      std::function<void(float)> onUpdate) {
    // Startup reads this fixed value as the start, so no variable of the caller's is needed.
    return Tweener<float>::Create([from] { return from; },
                                  [onUpdate = std::move(onUpdate)](float v) {
                                      if (onUpdate) onUpdate(v);
                                  },
                                  to, duration);
}

TweenHandle DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    return Interval::Create(delay)
        ->SetEase(Ease::Linear)
        ->SetUpdate(ignoreTimeScale)
        ->OnComplete(std::move(callback));
}

SequenceHandle NewSequence() {
    return Sequence::Create();
}

}  // namespace platform::tween
