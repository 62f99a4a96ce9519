/*
 * Runs each effect as a small state machine of stopped, playing and paused, with time_ as the
 * position in the run. Play, Stop and Pause change the state, optionally through the whole
 * subtree, and Update advances the clock. An effect that isn't playing leaves the update walk at
 * its next Update, and Play puts it back.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace platform {

namespace {
// GetComponentsInChildren's order (inactive ones too) without building its list: playing only
// changes the effects' own state.
template <class Fn>
void ForEachIn(const GameObject& go, Fn& fn) {
    go.ForEachComponent<ParticleSystem>(fn);
    for (const auto& child : go.children()) ForEachIn(*child, fn);
}
}  // namespace

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    ForEachIn(gameObject(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ++ps.playCount_;
        // Only a stopped effect restarts from 0; a paused one resumes where it was.
        if (ps.state_ == State::Stopped) ps.time_ = 0;
        ps.state_ = State::Playing;
        ps.Rest(false);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ++ps.stopCount_;
        ps.state_ = State::Stopped;
        ps.time_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Rest(bool resting) {
    // resting_ mirrors what the world was last told, so repeated calls don't reach it.
    if (resting_ == resting) return;
    resting_ = resting;
    gameObject().world().RestFromUpdate(*this, resting);
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) {
        Rest(true);  // Play wakes it
        return;
    }
    float step = Time::deltaTime() * simulationSpeed;
    // Written this way round so that a NaN step is dropped along with zero and negative ones.
    if (!(step > 0)) return;
    time_ += step;
    if (time_ + 1e-6f < duration) return;  // 0.1 + 0.1 + ... may land a hair short
    if (loop && duration > 0) {
        // Carries the overshoot into the next round: at duration 1, a time of 1.25 becomes 0.25. A
        // zero duration can't be a divisor, so it ends the run even when looping.
        time_ = std::fmod(time_, duration);
    } else {
        state_ = State::Stopped;
        time_ = 0;
    }
}

}  // namespace platform
