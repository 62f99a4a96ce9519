#pragma once
// Animator: runs a state machine (AnimatorController.h) on its object each frame, advancing by
// Time::deltaTime() * speed * the state's speed, posing the objects its clip animates and raising
// the clip's events.
//
// Parameters are named numbers read as bools, triggers, floats or ints. Setting one the
// controller does not declare creates it, so code and tests can use parameters without a
// controller; reading a missing one gives false / 0. A trigger stays set until a transition
// tests it or ResetTrigger clears it.
//
// Events: every enabled component of the animator's object that implements
// AnimationEventReceiver gets each event once per pass of the clip it belongs to, in time order,
// even when one frame covers several passes (at most kMaxPassesPerStep of them). An event at time
// 0 fires when the state is entered. A receiver may change parameters, play another state or
// switch the object off; events still due in that frame are then dropped.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/AnimatorController.h"

namespace platform {

class GameObject;

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

struct AnimatorStateInfo {
    std::string name;
    // Seconds in the state divided by the clip's length; grows past 1 as the state plays on.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
  public:
    static constexpr int kMaxPassesPerStep = 10000;

    // Playback speed; 0 (or less) holds the pose.
    float speed = 1;

    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // Declares the controller's parameters that are not set yet and enters its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Enters a state at once, at a share of its clip; false (and a warning) for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInState(std::string_view stateName) const;
    // The clip playing now, after overrides; nullptr when none.
    ClipPtr currentClip() const;

    // Finds the animated objects again (after objects below were added or renamed).
    void Rebind() { boundClip_.reset(); }

    // One frame of `deltaSeconds` game seconds (before `speed`); Update calls it.
    void Advance(float deltaSeconds);
    void Update() override;

  private:
    struct Param {
        AnimatorParameterType type;
        float value;
    };
    void Set(std::string_view name, AnimatorParameterType type, float value);
    float Get(std::string_view name) const;
    const AnimatorState* CurrentState() const;
    void Enter(const AnimatorState& state, double atSeconds);
    const AnimatorTransition* PickTransition(const AnimatorController& ctl,
                                             const AnimatorState& current) const;
    bool Holds(const AnimatorTransition& t) const;
    double ClipLength(const AnimatorState& state) const;
    void Pose(const ClipPtr& playing, double t);
    void RaiseEvents(const AnimationClip& clip, double t0, double t1, bool fromEntry);
    bool Deliver(const AnimationEvent& e, uint64_t serial);

    std::shared_ptr<const RuntimeAnimatorController> controller_;
    std::map<std::string, Param, std::less<>> params_;
    std::string stateName_;
    double time_ = 0;
    bool entered_ = false;  // events at the state's start time are still due
    uint64_t serial_ = 0;   // changes with every state entry

    ClipPtr boundClip_;
    std::vector<Ref<GameObject>> curveTargets_;
    std::vector<Ref<GameObject>> activeTargets_;
};

}  // namespace platform
