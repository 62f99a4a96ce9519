#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

#include "platform/tween/TweenManager.h"

namespace platform {
namespace {
// Frame steps of 0.02 f add up to a hair under round times; this much slack lands them on the mark.
constexpr double kTimeSlack = 1e-5;

float CleanSeconds(float s) {
    return s > 0 && std::isfinite(s) ? s : 0.f;
}
}  // namespace

Tween::Tween(float duration) : duration_(CleanSeconds(duration)) {}
Tween::~Tween() = default;

void Tween::RegisterTween(const TweenHandle& t) {
    TweenManager::Current().Add(t);
}

// ---------------------------------------------------------------- settings

TweenHandle Tween::SetEase(Ease ease) {
    ease_ = ease;
    return Self();
}
TweenHandle Tween::SetDelay(float seconds) {
    delay_ = CleanSeconds(seconds);
    return Self();
}
TweenHandle Tween::SetLoops(int loops, LoopType type) {
    // A tween inside a sequence has to end, or the sequence never would.
    loops_ = loops < 0 ? (parent_ ? 1 : -1) : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return Self();
}
TweenHandle Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return Self();
}
TweenHandle Tween::SetRelative(bool relative) {
    relative_ = relative;
    return Self();
}
TweenHandle Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return Self();
}
TweenHandle Tween::SetTarget(Object* target) {
    target_ = target;
    hasTarget_ = target != nullptr;
    return Self();
}
TweenHandle Tween::From(bool) {
    return Self();
}
TweenHandle Tween::OnStart(TweenCallback callback) {
    SetCallback(onStart_, std::move(callback));
    return Self();
}
TweenHandle Tween::OnUpdate(TweenCallback callback) {
    SetCallback(onUpdate_, std::move(callback));
    return Self();
}
TweenHandle Tween::OnStepComplete(TweenCallback callback) {
    SetCallback(onStepComplete_, std::move(callback));
    return Self();
}
TweenHandle Tween::OnComplete(TweenCallback callback) {
    SetCallback(onComplete_, std::move(callback));
    return Self();
}

void Tween::SetDurationInternal(float seconds) {
    duration_ = CleanSeconds(seconds);
}

// ---------------------------------------------------------------- control

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !parent_) Complete();
    killed_ = true;
}

void Tween::Complete() {
    if (killed_ || parent_) return;
    if (StopIfTargetGone()) return;
    // An endless tween ends with the loop it is in.
    if (loops_ < 0) loops_ = static_cast<int>(LoopAt(position_ - delay_) + 1);
    GotoPosition(TotalLength(), true);
}

void Tween::Rewind() {
    if (killed_ || parent_) return;
    if (StopIfTargetGone()) return;
    if (started_ && !Render(0, 0, true, false)) return;
    position_ = 0;
    complete_ = false;
    startFired_ = false;
    paused_ = true;
}

void Tween::Restart() {
    if (killed_ || parent_) return;
    Rewind();
    if (!killed_) paused_ = false;
}

void Tween::Pause() {
    if (!parent_) paused_ = true;
}
void Tween::Play() {
    if (!parent_) paused_ = false;
}

int Tween::CompletedLoops() const {
    if (complete_) return EffectiveLoops();
    return static_cast<int>(LoopAt(position_ - delay_));
}

// ---------------------------------------------------------------- timeline

double Tween::TotalLength() const {
    int loops = EffectiveLoops();
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops;
}

int64_t Tween::LoopAt(double elapsed) const {
    if (duration_ <= 0 || elapsed <= 0) return 0;
    auto loop = static_cast<int64_t>(std::floor((elapsed + kTimeSlack) / duration_));
    int loops = EffectiveLoops();
    if (loops > 0 && loop > loops - 1) loop = loops - 1;
    return loop;
}

bool Tween::StopIfTargetGone() {
    if (TargetAlive()) return false;
    killed_ = true;
    return true;
}

void Tween::SetCallback(TweenCallback& slot, TweenCallback callback) {
    slot = std::move(callback);
    if (&slot == firing_) firingSet_ = true;
}

bool Tween::FireSet(TweenCallback& slot) {
    if (StopIfTargetGone()) return false;
    // Moved out so a callback that replaces itself does not destroy the running function. It
    // goes back only when its slot was not set meanwhile: clearing itself (nullptr) sticks.
    TweenCallback* outerSlot = firing_;
    const bool outerSet = firingSet_;
    firing_ = &slot;
    firingSet_ = false;
    TweenCallback running = std::move(slot);
    running();
    if (!firingSet_) slot = std::move(running);
    firing_ = outerSlot;
    firingSet_ = outerSet;
    return !killed_ && !StopIfTargetGone();
}

bool Tween::Render(int64_t loop, double progress, bool jumped, bool callbacks) {
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    auto raw = static_cast<float>(backwards ? 1 - progress : progress);
    int64_t whole = loopType_ == LoopType::Incremental ? loop : 0;
    Apply({Evaluate(ease_, raw), whole, jumped, callbacks});
    return !killed_ && !StopIfTargetGone();
}

bool Tween::GotoPosition(double to, bool callbacks) {
    if (killed_) return false;
    if (StopIfTargetGone()) return false;
    return GotoLiving(to, callbacks);
}

bool Tween::GotoLiving(double to, bool callbacks) {
    double length = TotalLength();
    if (!(to > 0)) to = 0;
    if (to + kTimeSlack >= length) to = length;
    double from = position_;
    if (complete_ && to >= length && from >= length) return true;  // already at its end
    position_ = to;

    double elapsed = to - delay_;
    if (elapsed < -kTimeSlack) {
        complete_ = false;
        // Moved back into the delay (a sequence playing backwards): show the start again.
        if (started_ && to < from) return Render(0, 0, false, callbacks);
        return true;
    }
    if (elapsed < 0) elapsed = 0;

    if (!started_) {
        started_ = true;
        Startup();
        if (StopIfTargetGone()) return false;
        // A sequence settles its length when it starts.
        length = TotalLength();
        if (to + kTimeSlack >= length) to = position_ = length;
    }
    // A callback that moved this tween elsewhere (rewind, restart, complete) ends this step.
    auto moved = [&] { return killed_ || position_ != to; };
    if (!startFired_ && callbacks) {
        startFired_ = true;
        if (!Fire(onStart_)) return false;
        if (moved()) return !killed_;
    }

    bool done = to >= length;
    int64_t loop = LoopAt(elapsed);
    int64_t before = LoopAt(from - delay_);
    double progress = 1;
    if (!done && duration_ > 0) {
        progress = (elapsed - static_cast<double>(loop) * duration_) / duration_;
        progress = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
    }

    bool stepped = done || loop > before;
    if (loop > before) {
        // Finish the loop that ended before showing the next, so nothing inside it is skipped.
        if (!Render(before, 1, false, callbacks)) return false;
        bool jump = loopType_ != LoopType::Yoyo;
        if (!Render(loop, progress, jump, callbacks)) return false;
    } else {
        if (!Render(loop, progress, false, callbacks)) return false;
    }

    if (moved()) return !killed_;
    if (callbacks) {
        if (!Fire(onUpdate_)) return false;
        if (moved()) return !killed_;
        if (stepped && !Fire(onStepComplete_)) return false;
        if (moved()) return !killed_;
    }
    if (!done) {
        complete_ = false;
        return true;
    }
    if (!complete_) {
        complete_ = true;
        if (callbacks && !Fire(onComplete_)) return false;
        // A callback that rewound or restarted the tween keeps it alive.
        if (complete_ && autoKill_ && !parent_) killed_ = true;
    }
    return !killed_;
}

}  // namespace platform
