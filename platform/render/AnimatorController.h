#pragma once
// The state machine an Animator runs: named parameters, states that each play a clip, and
// transitions taken when their conditions hold. One layer; switches are instant (no blending).
//
// Each frame the animator first looks for a transition (those from any state first, then the
// current state's, each list in order; the first whose conditions all hold is taken and the
// triggers it tested are used up), then plays the current state on.
//
// An override controller plays the states of its base controller with some clips replaced,
// looked up by the original clip's name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    // With exit time the transition also waits until the state's normalized time reaches exitTime
    // (1 = the end of the first pass). A transition with neither conditions nor exit time is never taken.
    bool hasExitTime = false;
    float exitTime = 1;
    // For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;

    static AnimatorTransition To(std::string destination);
    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& Equals(std::string parameter, int value);
    AnimatorTransition& NotEqual(std::string parameter, int value);
    AnimatorTransition& AfterExitTime(float normalizedTime = 1);
};

struct AnimatorState {
    std::string name;
    ClipPtr motion;
    float speed = 1;

    AnimatorState& AddTransition(AnimatorTransition t) {
        transitions_.push_back(std::move(t));
        return *this;
    }
    // Only added to, never edited in place: an animator's layout stays good while the count holds.
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

  private:
    std::vector<AnimatorTransition> transitions_;
};

class AnimatorController;

class RuntimeAnimatorController {
  public:
    virtual ~RuntimeAnimatorController() = default;
    // The states and parameters played; nullptr when there are none.
    virtual const AnimatorController* controller() const = 0;
    // The clip actually played for a state's clip.
    virtual ClipPtr Resolve(const ClipPtr& clip) const { return clip; }
    // Changes whenever Resolve may answer differently, so animators can keep what it answered.
    virtual uint64_t revision() const { return 0; }
};

// A controller's names resolved once for the animators that play it every frame: transition
// destinations as state indices (-1: no such state) and condition parameters as indices into the
// controller's parameters (-1: not declared; the animator then looks the name up).
struct AnimatorLayout {
    struct Transition {
        int destination = -1;
        std::vector<int> parameters;  // one per condition, in order
    };
    std::vector<Transition> anyState;
    std::vector<std::vector<Transition>> states;  // by state index
    uint64_t edits = 0;                           // the controller's edit count it was made from
    uint64_t serial = 0;                          // unique to each layout made (from 1)
};

class AnimatorController : public RuntimeAnimatorController {
  public:
    explicit AnimatorController(std::string n = "Controller") : name(std::move(n)) {}
    // A copy has states of its own (and shares the layout, which holds indices only).
    AnimatorController(const AnimatorController& other);
    AnimatorController& operator=(const AnimatorController& other);
    AnimatorController(AnimatorController&&) = default;
    AnimatorController& operator=(AnimatorController&&) = default;
    std::string name;
    // The state entered first; empty means the first state added.
    std::string defaultState;

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // References stay valid as more states are added.
    AnimatorState& AddState(std::string name, ClipPtr motion);
    AnimatorController& AddAnyStateTransition(AnimatorTransition t);

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState* DefaultState() const;
    // The index of the first state of that name, -1 when there is none.
    int StateIndex(std::string_view name) const;
    int DefaultStateIndex() const;
    // Every animator reads its state every frame: by index, one load.
    size_t stateCount() const { return states_.size(); }
    const AnimatorState& state(size_t index) const { return *states_[index]; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyStateTransitions_; }

    // Made on first use and made again when states, transitions or parameters were added since
    // (renaming a state after animators played the controller is not noticed: build a controller
    // before it plays). `stateIndex` also checks that state's transitions (those an animator in it
    // is about to test). Every animator asks every frame: the check is two compares.
    const AnimatorLayout& layout(int stateIndex = -1) const {
        return LayoutStale(stateIndex) ? Relayout() : *layout_;
    }

    const AnimatorController* controller() const override { return this; }

  private:
    AnimatorLayout::Transition ResolveTransition(const AnimatorTransition& t) const;
    bool LayoutStale(int stateIndex) const {
        if (!layout_ || layout_->edits != edits_) return true;
        // A state's own transitions are added through the state, which cannot count them here.
        const auto i = static_cast<size_t>(stateIndex);
        return stateIndex >= 0 && i < layout_->states.size() &&
               layout_->states[i].size() != states_[i]->transitions().size();
    }
    const AnimatorLayout& Relayout() const;

    std::vector<std::unique_ptr<AnimatorState>> states_;  // each in place as more are added
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> anyStateTransitions_;
    // Counts the states, parameters and any-state transitions added.
    uint64_t edits_ = 0;
    // Shared so a copied controller keeps a layout that fits it (indices only).
    mutable std::shared_ptr<const AnimatorLayout> layout_;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
  public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base = nullptr)
        : runtimeAnimatorController(std::move(base)) {}
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;

    // Plays `clip` wherever the base plays the clip named `originalClipName`; nullptr removes the override.
    void SetOverride(std::string_view originalClipName, ClipPtr clip);
    ClipPtr GetOverride(std::string_view originalClipName) const;
    size_t overridesCount() const { return overrides_.size(); }

    // A copy that also plays `clip` for `originalClipName`, shared by every caller asking for the
    // same while this controller keeps its base and overrides (a crowd draws from a handful of
    // dances). Changing this controller afterwards never changes copies already handed out.
    std::shared_ptr<const AnimatorOverrideController> WithOverride(std::string_view originalClipName,
                                                                   const ClipPtr& clip) const;

    const AnimatorController* controller() const override { return runtimeAnimatorController.get(); }
    ClipPtr Resolve(const ClipPtr& clip) const override;
    uint64_t revision() const override { return revision_; }

  private:
    std::map<std::string, ClipPtr, std::less<>> overrides_;
    uint64_t revision_ = 0;

    struct Variant {
        std::string name;
        ClipPtr clip;
        // What this controller was when the copy was made.
        std::shared_ptr<const AnimatorController> base;
        uint64_t revision;
        std::shared_ptr<const AnimatorOverrideController> made;
    };
    // Not copied with the controller: a copy may be changed.
    struct Variants {
        std::vector<Variant> list;
        Variants() = default;
        Variants(const Variants&) {}
        Variants& operator=(const Variants&) {
            list.clear();
            return *this;
        }
    };
    // The oldest goes first beyond this (each level's rig brings its own dance clips).
    static constexpr size_t kMaxVariants = 16;
    mutable Variants variants_;
};

}  // namespace platform
