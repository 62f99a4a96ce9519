/*
 * Builds the state machine description that animators play and turns its names into indices.
 * Transitions are assembled by chained calls, then added to a controller beside its states and
 * parameters; additions made through the controller raise an edit count, which marks the cached
 * layout as out of date. The next layout request then runs Relayout, which resolves names to
 * positions in the state and parameter lists. Override controllers leave the states alone and swap
 * clips by name, with a revision number telling animators when to resolve again.
 */
#include "platform/render/AnimatorController.h"

namespace platform {

// Returned by value, so chained calls return a reference to a temporary: pass the chain straight
// to a function taking a transition, or copy it, but don't keep the reference.
AnimatorTransition AnimatorTransition::To(std::string destination) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    return t;
}

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    conditions.push_back({ConditionMode::If, std::move(parameter), 0});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    conditions.push_back({ConditionMode::IfNot, std::move(parameter), 0});
    return *this;
}

AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
    conditions.push_back({ConditionMode::Greater, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
    conditions.push_back({ConditionMode::Less, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::Equals(std::string parameter, int value) {
    // Parameters are floats, so whole numbers compare exactly up to 16777216; 16777217 would be
    // rounded to it.
    conditions.push_back({ConditionMode::Equals, std::move(parameter), static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, int value) {
    conditions.push_back({ConditionMode::NotEqual, std::move(parameter), static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string n, AnimatorParameterType type,
                                                     float defaultValue) {
    // Redeclaring keeps the parameter's index, so layouts still fit and the edit count stays as it
    // is.
    for (auto& p : parameters_)
        if (p.name == n) {
            p.type = type;
            p.defaultValue = defaultValue;
            return *this;
        }
    parameters_.push_back({std::move(n), type, defaultValue});
    ++edits_;
    return *this;
}

AnimatorController::AnimatorController(const AnimatorController& other)
    : RuntimeAnimatorController(other),
      name(other.name),
      defaultState(other.defaultState),
      parameters_(other.parameters_),
      anyStateTransitions_(other.anyStateTransitions_),
      edits_(other.edits_),
      layout_(other.layout_) {
    // States are owned singly and must be cloned. Keeping their order and the edit count is what
    // lets the shared layout's indices fit the copy.
    states_.reserve(other.states_.size());
    for (const auto& s : other.states_) states_.push_back(std::make_unique<AnimatorState>(*s));
}

AnimatorController& AnimatorController::operator=(const AnimatorController& other) {
    // The copy is completed before anything here is replaced, so a throw while copying leaves this
    // controller as it was.
    if (this != &other) *this = AnimatorController(other);
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string n, ClipPtr motion) {
    auto s = std::make_unique<AnimatorState>();
    s->name = std::move(n);
    s->motion = std::move(motion);
    states_.push_back(std::move(s));
    ++edits_;
    return *states_.back();
}

AnimatorController& AnimatorController::AddAnyStateTransition(AnimatorTransition t) {
    anyStateTransitions_.push_back(std::move(t));
    ++edits_;
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
    for (const auto& s : states_)
        if (s->name == n) return s.get();
    return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
    // A default name that matches no state gives nullptr; it does not fall back to the first
    // state.
    if (!defaultState.empty()) return FindState(defaultState);
    return states_.empty() ? nullptr : states_.front().get();
}

int AnimatorController::StateIndex(std::string_view n) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (!defaultState.empty()) return StateIndex(defaultState);
    return states_.empty() ? -1 : 0;
}

AnimatorLayout::Transition AnimatorController::ResolveTransition(const AnimatorTransition& t) const {
    AnimatorLayout::Transition out;
    out.destination = StateIndex(t.destination);
    for (const auto& c : t.conditions) {
        int found = -1;
        for (size_t i = 0; i < parameters_.size() && found < 0; ++i)
            if (parameters_[i].name == c.parameter) found = static_cast<int>(i);
        // A miss is stored too, keeping one entry per condition: conditions on "run" and "jump"
        // with just "jump" declared give {-1, 0}.
        out.parameters.push_back(found);
    }
    return out;
}

const AnimatorLayout& AnimatorController::Relayout() const {
    // Builds a new layout instead of editing the old one, which a copied controller may still
    // share. References to the old layout may dangle after the swap.
    auto made = std::make_shared<AnimatorLayout>();
    for (const auto& t : anyStateTransitions_) made->anyState.push_back(ResolveTransition(t));
    for (const auto& s : states_) {
        auto& list = made->states.emplace_back();
        for (const auto& t : s->transitions()) list.push_back(ResolveTransition(t));
    }
    made->edits = edits_;
    // One counter for all controllers, so a serial also tells apart layouts of different
    // controllers.
    static uint64_t made_so_far = 0;
    made->serial = ++made_so_far;
    layout_ = std::move(made);
    return *layout_;
}

void AnimatorOverrideController::SetOverride(std::string_view originalClipName, ClipPtr clip) {
    ++revision_;
    if (!clip) {
        if (auto it = overrides_.find(originalClipName); it != overrides_.end()) overrides_.erase(it);
        return;
    }
    overrides_.insert_or_assign(std::string(originalClipName), std::move(clip));
}

std::shared_ptr<const AnimatorOverrideController> AnimatorOverrideController::WithOverride(
    std::string_view originalClipName, const ClipPtr& clip) const {
    auto& list = variants_.list;
    // The base is a public field that can change without a new revision, so both are compared.
    std::erase_if(list, [this](const Variant& v) {
        return v.base != runtimeAnimatorController || v.revision != revision_;
    });
    for (const Variant& v : list)
        if (v.clip == clip && v.name == originalClipName) return v.made;
    // The copy starts with an empty variant list, and SetOverride raises the copy's revision, not
    // this one's.
    auto made = std::make_shared<AnimatorOverrideController>(*this);
    made->SetOverride(originalClipName, clip);
    // Entries leave in order of creation; a hit does not renew one. Callers still holding a
    // dropped variant keep it alive.
    if (list.size() >= kMaxVariants) list.erase(list.begin());
    list.push_back({std::string(originalClipName), clip, runtimeAnimatorController, revision_, made});
    return made;
}

ClipPtr AnimatorOverrideController::GetOverride(std::string_view originalClipName) const {
    auto it = overrides_.find(originalClipName);
    return it == overrides_.end() ? nullptr : it->second;
}

ClipPtr AnimatorOverrideController::Resolve(const ClipPtr& clip) const {
    // Looks up once, without chaining: with A replaced by B and B by C, a state playing A gets B.
    if (!clip || overrides_.empty()) return clip;
    auto it = overrides_.find(clip->name);
    return it == overrides_.end() ? clip : it->second;
}

}  // namespace platform
