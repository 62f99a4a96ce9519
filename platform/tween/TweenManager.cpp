#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace platform {

TweenManager& TweenManager::Current() {
    return World::Current().tweens();
}

void TweenManager::Add(const TweenHandle& t) {
    if (t) tweens_.push_back(t);
}

void TweenManager::Update(float dt, float unscaledDt) {
    if (!(dt > 0)) dt = 0;
    if (!(unscaledDt > 0)) unscaledDt = 0;
    updating_ = true;
    // Tweens started by callbacks land past `count` and wait for the next frame. Nothing is erased
    // during the walk, so the raw pointers stay owned by the vector even if it reallocates.
    const size_t count = tweens_.size();
    bool dead = false;  // one killed later in the walk is seen and removed next frame
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        // Paused ones are checked for a lost target too, so they do not linger.
        if (t->killed_ || t->parent_ || t->StopIfTargetGone()) {
            dead = true;
            continue;
        }
        if (t->paused_ || t->complete_) continue;
        float step = t->unscaled_ ? unscaledDt : dt;
        // Frozen time holds tweens still, but an instant tween still lands at once.
        if (step <= 0 && t->TotalLength() > 0) continue;
        dead |= !t->GotoLiving(t->position_ + step, true);
    }
    updating_ = false;
    if (dead) Compact();
}

void TweenManager::Compact() {
    if (updating_) return;
    std::erase_if(tweens_, [](const TweenHandle& t) { return t->killed_ || t->parent_; });
}

template <class Fn>
int TweenManager::ForTarget(Object* target, Fn&& fn) {
    if (!target) return 0;
    int n = 0;
    // Index walk with a fixed end: callbacks may add tweens, which are not acted on.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        const Tween& peek = *tweens_[i];
        if (peek.killed_ || peek.parent_ || peek.target_.Get() != target) continue;
        TweenHandle t = tweens_[i];  // held: its callbacks may drop every other handle to it
        fn(*t);
        ++n;
    }
    Compact();
    return n;
}

int TweenManager::Kill(Object* target, bool complete) {
    return ForTarget(target, [complete](Tween& t) { t.Kill(complete); });
}
int TweenManager::Complete(Object* target) {
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}
int TweenManager::Rewind(Object* target) {
    return ForTarget(target, [](Tween& t) { t.Rewind(); });
}
int TweenManager::Restart(Object* target) {
    return ForTarget(target, [](Tween& t) { t.Restart(); });
}
int TweenManager::Pause(Object* target) {
    return ForTarget(target, [](Tween& t) { t.Pause(); });
}
int TweenManager::Play(Object* target) {
    return ForTarget(target, [](Tween& t) { t.Play(); });
}

int TweenManager::Count(Object* target) const {
    if (!target) return 0;
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [target](const TweenHandle& t) {
        return !t->killed_ && !t->parent_ && t->target_.Get() == target;
    }));
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenHandle t = tweens_[i];
        if (t->killed_ || t->parent_) continue;
        t->Kill(complete);
        ++n;
    }
    Compact();
    return n;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const TweenHandle& t) { return !t->killed_ && !t->parent_; }));
}

namespace tween {
int Kill(Object* target, bool complete) {
    return TweenManager::Current().Kill(target, complete);
}
int Complete(Object* target) {
    return TweenManager::Current().Complete(target);
}
int Rewind(Object* target) {
    return TweenManager::Current().Rewind(target);
}
int Restart(Object* target) {
    return TweenManager::Current().Restart(target);
}
int Pause(Object* target) {
    return TweenManager::Current().Pause(target);
}
int Play(Object* target) {
    return TweenManager::Current().Play(target);
}
int Count(Object* target) {
    return TweenManager::Current().Count(target);
}
}  // namespace tween

}  // namespace platform
