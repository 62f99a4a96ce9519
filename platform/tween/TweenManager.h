#pragma once
// Runs every tween of one World. The World calls Update once a frame, after timed sequences and
// before LateUpdate; game code reaches the current world's manager through TweenManager::Current()
// (or the tween:: helpers below) and never needs a world pointer.
//
// The by-target controls act on top-level tweens whose target is `target` (the object a Transform
// shortcut moves, or whatever SetTarget named); tweens inside a sequence belong to the sequence.
// Each returns how many tweens it acted on. They are safe to call from tween callbacks.
#include <cstddef>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

class Object;

class TweenManager {
  public:
    TweenManager() = default;
    ~TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();

    // Game-time tweens advance by dt, SetUpdate(true) ones by unscaledDt.
    void Update(float dt, float unscaledDt);

    int Kill(Object* target, bool complete = false);
    int Complete(Object* target);
    int Rewind(Object* target);
    int Restart(Object* target);
    int Pause(Object* target);
    int Play(Object* target);
    int Count(Object* target) const;  // live tweens on the target

    int KillAll(bool complete = false);
    int ActiveCount() const;  // live top-level tweens

  private:
    friend class Tween;
    void Add(const TweenHandle& t);
    template <class Fn>
    int ForTarget(Object* target, Fn&& fn);
    void Compact();

    std::vector<TweenHandle> tweens_;
    bool updating_ = false;
};

namespace tween {
// Shorthands for TweenManager::Current().
int Kill(Object* target, bool complete = false);
int Complete(Object* target);
int Rewind(Object* target);
int Restart(Object* target);
int Pause(Object* target);
int Play(Object* target);
int Count(Object* target);
}  // namespace tween

}  // namespace platform
