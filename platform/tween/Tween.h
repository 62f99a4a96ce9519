#pragma once
// A tween: something that changes over time (a value, a transform, a timeline of other tweens).
// Tweens are made by the factory functions (tween::To, tween::DOMove, ...), registered with the
// current World's TweenManager and run by it once per frame. Callers get a TweenHandle they may
// keep or drop; a dropped handle does not stop the tween.
//
// Timeline of one tween:  [delay] [loop 1] [loop 2] ... [loop N]   (N = -1 loops for ever)
//   - The delay is waited once, before the first loop.
//   - Start values are read when the delay is over (first frame of loop 1), not at creation;
//     From() is the exception: it reads and applies at once.
//   - Restart loops jump back to the start, Yoyo loops play every other loop backwards (mirrored
//     in time, so the ease is mirrored too), Incremental loops carry on from where the last ended
//     (value tweens only; paths, shakes and sequences play Incremental as Restart).
//
// Callbacks, in this order within one frame: OnStart (first frame after the delay, again after a
// Rewind or Restart), OnUpdate (every frame the tween moved), OnStepComplete (at most once a frame,
// when one or more loops ended), OnComplete (once, when the last loop ends). They run inside
// TweenManager::Update on the main thread (or inside Complete() / Kill(true) when game code calls
// those). A callback may kill, rewind or restart any tween and may start new ones; tweens it
// starts first advance on the next frame, killed ones are removed after the walk. Tweens started
// from a component's Update advance in the same frame, since tweens run after Update.
//
// Target: SetTarget(object) ties the tween to a scene object. When that object is destroyed the
// tween stops silently: no setter and no callback runs again. Transform shortcuts set their
// object as target; the by-target controls of TweenManager (Kill, Rewind, Restart, ...) find tweens
// through it. Without a target the caller keeps whatever its getter and setter touch alive.
//
// Settings are meant to be made before the tween starts (in the same frame it was created); each
// returns the handle so they chain:  tween::DOMove(t, to, 1)->SetEase(Ease::Linear)->SetLoops(-1);
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace platform {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
class Sequence;
class TweenManager;
using TweenHandle = std::shared_ptr<Tween>;
using TweenCallback = std::function<void()>;

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings
    TweenHandle SetEase(Ease ease);
    TweenHandle SetDelay(float seconds);  // negative counts as 0
    // loops: a count, or -1 (any negative) for endless; 0 counts as 1. Ignored for zero duration.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: run on unscaled (real) time, so time scale 0 does not freeze it.
    TweenHandle SetUpdate(bool unscaledTime);
    // The end value is taken as an offset from the start value read when the tween starts.
    TweenHandle SetRelative(bool relative = true);
    // false keeps a finished tween around (paused at its end) so it can be rewound or restarted.
    TweenHandle SetAutoKill(bool autoKill);
    TweenHandle SetTarget(Object* target);
    // Swaps the direction: the target jumps to the given end value now and tweens back to where it
    // is. relative: the jump goes to the current value plus the given end value. Value tweens only;
    // on other tweens it does nothing.
    virtual TweenHandle From(bool relative = false);

    TweenHandle OnStart(TweenCallback callback);
    TweenHandle OnUpdate(TweenCallback callback);
    TweenHandle OnStepComplete(TweenCallback callback);
    TweenHandle OnComplete(TweenCallback callback);

    // --- control (no effect on a killed tween, or on one inside a sequence: the sequence runs it)
    // Stops the tween for good; complete = true first sends it to its end (running OnComplete).
    void Kill(bool complete = false);
    // Sends the tween to its end and runs OnComplete. An endless tween ends its current loop.
    void Complete();
    // Back to the very start (before the delay), start values applied, paused.
    void Rewind();
    // Rewind and play again.
    void Restart();
    void Pause();
    void Play();

    // --- state
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsNested() const { return parent_ != nullptr; }
    float Duration() const { return duration_; }  // one loop
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    Ease GetEase() const { return ease_; }
    bool IsUnscaled() const { return unscaled_; }
    int CompletedLoops() const;
    Object* Target() const { return target_.Get(); }

  protected:
    // Only the library makes tweens (through make_shared), so every tween is owned by a handle.
    struct Key {
        explicit Key() = default;
    };
    explicit Tween(float duration);

    struct Sample {
        float eased;     // eased progress through the loop; Back and Elastic leave 0..1
        int64_t loops;   // whole loops to add first (Incremental loops), else 0
        bool jumped;     // moved to the start by a jump (loop restart, rewind), not continuously
        bool callbacks;  // callbacks may run (false while rewinding)
    };
    // Reads start values; runs once, on the first frame after the delay.
    virtual void Startup() {}
    // Shows the state at `s`. Only called while the target is alive.
    virtual void Apply(const Sample& s) = 0;

    // Registers a freshly made tween with the current world's manager.
    template <class T>
    static std::shared_ptr<T> Register(std::shared_ptr<T> t) {
        RegisterTween(t);
        return t;
    }

    TweenHandle Self() { return shared_from_this(); }
    bool TargetAlive() const { return !hasTarget_ || target_.Get() != nullptr; }
    bool started() const { return started_; }
    bool relative() const { return relative_; }
    void SetDurationInternal(float seconds);
    // Moves to `position` seconds from the very start (delay included), running callbacks when
    // asked. Returns false when the tween died on the way.
    bool GotoPosition(double position, bool callbacks);
    double Position() const { return position_; }
    double TotalLength() const;  // delay + all loops; infinite for endless loops

  private:
    friend class TweenManager;
    friend class Sequence;

    static void RegisterTween(const TweenHandle& t);
    int EffectiveLoops() const { return duration_ > 0 ? loops_ : 1; }
    int64_t LoopAt(double elapsed) const;
    // GotoPosition for a live tween whose target was just found alive (the manager's walk checks).
    bool GotoLiving(double position, bool callbacks);
    // Shows one loop's state. Its callers have just found the target alive, with nothing run since
    // that could destroy it; afterwards it checks again.
    bool Render(int64_t loop, double progress, bool jumped, bool callbacks);
    // Runs the callback in `slot`, if any; false when the tween died or lost its target.
    bool Fire(TweenCallback& slot) { return slot ? FireSet(slot) : !killed_; }
    bool FireSet(TweenCallback& slot);
    void SetCallback(TweenCallback& slot, TweenCallback callback);
    bool StopIfTargetGone();

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false;
    bool relative_ = false;
    bool autoKill_ = true;
    bool hasTarget_ = false;
    Ref<Object> target_;

    TweenCallback onStart_, onUpdate_, onStepComplete_, onComplete_;
    // The slot whose callback runs now, and whether it was set during that run.
    TweenCallback* firing_ = nullptr;
    bool firingSet_ = false;

    double position_ = 0;      // seconds since the very start, delay included
    bool started_ = false;     // Startup ran
    bool startFired_ = false;  // OnStart ran since the last rewind
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    Sequence* parent_ = nullptr;
};

}  // namespace platform
