#include "platform/render/AnimatorController.h"

namespace platform {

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
    for (auto& p : parameters_)
        if (p.name == n) {
            p.type = type;
            p.defaultValue = defaultValue;
            return *this;
        }
    parameters_.push_back({std::move(n), type, defaultValue});
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string n, ClipPtr motion) {
    AnimatorState s;
    s.name = std::move(n);
    s.motion = std::move(motion);
    states_.push_back(std::move(s));
    return states_.back();
}

AnimatorController& AnimatorController::AddAnyStateTransition(AnimatorTransition t) {
    anyStateTransitions.push_back(std::move(t));
    return *this;
}

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
    for (auto& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states_.empty() ? nullptr : &states_.front();
}

void AnimatorOverrideController::SetOverride(std::string_view originalClipName, ClipPtr clip) {
    if (!clip) {
        if (auto it = overrides_.find(originalClipName); it != overrides_.end()) overrides_.erase(it);
        return;
    }
    overrides_.insert_or_assign(std::string(originalClipName), std::move(clip));
}

ClipPtr AnimatorOverrideController::GetOverride(std::string_view originalClipName) const {
    auto it = overrides_.find(originalClipName);
    return it == overrides_.end() ? nullptr : it->second;
}

ClipPtr AnimatorOverrideController::Resolve(const ClipPtr& clip) const {
    if (!clip || overrides_.empty()) return clip;
    auto it = overrides_.find(clip->name);
    return it == overrides_.end() ? clip : it->second;
}

}  // namespace platform
