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
        std::string name;
        AnimatorParameterType type;
        float value;
    };
    struct Picked {
        const AnimatorTransition* transition = nullptr;
        const AnimatorLayout::Transition* resolved = nullptr;
    };
    const Param* FindParam(std::string_view name) const;
    Param* FindParam(std::string_view name);
    // The parameter a condition reads: by the controller's index when bound, else by name.
    Param* ParamFor(int declared, std::string_view name);
    void Set(std::string_view name, AnimatorParameterType type, float value);
    float Get(std::string_view name) const;
    // The controller played now, with the state index and the parameter slots bound to it.
    const AnimatorController* Bound();
    void Bind(const AnimatorController& ctl);
    const AnimatorState* CurrentState() const;
    void Enter(const AnimatorController& ctl, int stateIndex, double atSeconds);
    Picked PickTransition(const AnimatorController& ctl, const AnimatorLayout& layout);
    bool Holds(const AnimatorController& ctl, const AnimatorTransition& t,
               const AnimatorLayout::Transition& resolved);
    double ClipLength(const AnimatorState& state) const;
    // The clip the current state plays after overrides, resolved again only when something changed.
    const ClipPtr& PlayingClip(const AnimatorController& ctl);
    const ClipPtr& PlayingClip(const AnimatorController& ctl, const AnimatorState& state);
    // False when a switched object's callback destroyed this animator.
    bool Pose(const ClipPtr& playing, double t);
    void RaiseEvents(const AnimationClip& clip, double t0, double t1, bool fromEntry);
    bool Deliver(const AnimationEvent& e, uint64_t serial);

    // Read by every animator every frame, so kept together ahead of the rest.
    std::shared_ptr<const RuntimeAnimatorController> controller_;
    // Bound to boundCtl_ and its first boundCount_ parameters: parameter i is params_[slots_[i]]
    // (-1: this animator has none), or params_[i] when slots_ is empty.
    const AnimatorController* boundCtl_ = nullptr;
    size_t boundCount_ = 0;
    uint64_t paramsRevision_ = 0;  // changes whenever a parameter may have changed
    // The current state: the first of its name in boundCtl_ (-1: none); its name is stateName_.
    int stateIndex_ = -1;
    bool entered_ = false;  // events at the state's start time are still due
    double time_ = 0;
    // The layout, state and parameters with which no transition held and none waited for the
    // state's time: the transitions need no test until one of them changes.
    uint64_t quietLayout_ = 0;
    uint64_t quietParams_ = 0;
    int quietState_ = -1;

    int playingState_ = -1;
    const AnimatorController* playingCtl_ = nullptr;
    const AnimationClip* playingMotion_ = nullptr;
    uint64_t playingRevision_ = 0;
    ClipPtr playing_;

    ClipPtr boundClip_;
    double loopPass_ = 0;  // whole loops of the clip posed last (a guess: LoopTime checks it)
    std::vector<Ref<GameObject>> curveTargets_;
    std::vector<Ref<GameObject>> activeTargets_;

    std::vector<Param> params_;  // in the order they were declared or first set
    std::vector<int> slots_;
    std::string stateName_;
    uint64_t serial_ = 0;  // changes with every state entry
};

}  // namespace platform
