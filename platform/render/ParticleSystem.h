#pragma once
// A particle effect as the game sees it: played, stopped, running for `duration` seconds of game
// time or looping. The client draws whatever is playing; tests read the counters.
//
// Play and Stop also reach the particle systems of child objects, since one effect is usually
// several systems under a root.
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace platform {

class ParticleSystem : public Component {
  public:
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;  // starts each time the object is switched on
    float simulationSpeed = 1;
    // Particles start with a colour between these two.
    Color startColorMin = Color::White();
    Color startColorMax = Color::White();

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Seconds into the current run (within the duration while looping).
    float time() const { return time_; }
    // Calls so far (a Play while playing carries on and still counts).
    int playCount() const { return playCount_; }
    int stopCount() const { return stopCount_; }

    void SetStartColor(Color c) { startColorMin = startColorMax = c; }

    void OnEnable() override;
    void Update() override;

  private:
    enum class State { Stopped, Playing, Paused };
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    // Out of the Update walk while not playing (most effects of a crowd wait for their moment).
    void Rest(bool resting);
    State state_ = State::Stopped;
    bool resting_ = false;
    float time_ = 0;
    int playCount_ = 0;
    int stopCount_ = 0;
};

}  // namespace platform
