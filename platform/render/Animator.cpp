#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Debug.h"

namespace platform {

namespace {
// Keeps float steps such as 0.1 + 0.1 + ... from landing just short of an event's time.
constexpr double kEps = 1e-6;
// Loops shorter than this count as one pass, so a degenerate clip cannot flood receivers.
constexpr double kMinLoop = 1e-4;
}  // namespace

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    stateName_.clear();
    boundClip_.reset();
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    if (!ctl) return;
    for (const auto& p : ctl->parameters())
        if (!params_.contains(p.name)) params_.emplace(p.name, Param{p.type, p.defaultValue});
    if (const AnimatorState* s = ctl->DefaultState()) Enter(*s, 0);
}

// ---------------------------------------------------------------- parameters

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
    if (std::isnan(value)) return;
    if (auto it = params_.find(name); it != params_.end())
        it->second.value = value;
    else
        params_.emplace(std::string(name), Param{type, value});
}

float Animator::Get(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.f : it->second.value;
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.f : 0.f);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(name) != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(name);
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Get(name));
}
void Animator::SetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 0);
}
bool Animator::HasParameter(std::string_view name) const {
    return params_.contains(name);
}

// ---------------------------------------------------------------- states

const AnimatorState* Animator::CurrentState() const {
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    return ctl && !stateName_.empty() ? ctl->FindState(stateName_) : nullptr;
}

void Animator::Enter(const AnimatorState& state, double atSeconds) {
    stateName_ = state.name;
    time_ = atSeconds;
    entered_ = true;
    ++serial_;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    const AnimatorState* s = ctl ? ctl->FindState(stateName) : nullptr;
    if (!s) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) + "' could not be found");
        return false;
    }
    float n = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.f) : 0.f;
    Enter(*s, n * ClipLength(*s));
    return true;
}

double Animator::ClipLength(const AnimatorState& state) const {
    ClipPtr clip = controller_->Resolve(state.motion);
    return clip ? clip->length : 0;
}

ClipPtr Animator::currentClip() const {
    const AnimatorState* s = CurrentState();
    return s ? controller_->Resolve(s->motion) : nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorState* s = CurrentState();
    if (!s) return info;
    ClipPtr clip = controller_->Resolve(s->motion);
    info.name = s->name;
    info.length = clip ? clip->length : 0;
    info.loop = clip && clip->loop;
    info.normalizedTime = info.length > 0 ? static_cast<float>(time_ / info.length) : 1.f;
    return info;
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorState* s = CurrentState();
    return s && s->name == stateName;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime) {
        const AnimatorState* s = CurrentState();
        double len = s ? ClipLength(*s) : 0;
        double normalized = len > 0 ? time_ / len : 1;
        if (normalized + kEps < t.exitTime) return false;
    }
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it == params_.end()) return false;
        float v = it->second.value;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorTransition* Animator::PickTransition(const AnimatorController& ctl,
                                                   const AnimatorState& current) const {
    for (const auto& t : ctl.anyStateTransitions) {
        if (t.destination == current.name && !t.canTransitionToSelf) continue;
        if (ctl.FindState(t.destination) && Holds(t)) return &t;
    }
    for (const auto& t : current.transitions)
        if (ctl.FindState(t.destination) && Holds(t)) return &t;
    return nullptr;
}

// ---------------------------------------------------------------- playback

void Animator::Update() {
    Advance(Time::deltaTime());
}

void Animator::Advance(float deltaSeconds) {
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    if (!ctl) return;
    const AnimatorState* state = CurrentState();
    if (!state) {
        state = ctl->DefaultState();
        if (!state) return;
        Enter(*state, 0);
    }
    if (const AnimatorTransition* t = PickTransition(*ctl, *state)) {
        for (const auto& c : t->conditions) {
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
                it->second.value = 0;
        }
        state = ctl->FindState(t->destination);
        Enter(*state, 0);
    }

    double step = static_cast<double>(deltaSeconds) * speed * state->speed;
    if (!(step > 0)) step = 0;
    double t0 = time_;
    time_ += step;
    bool fromEntry = std::exchange(entered_, false);
    ClipPtr clip = controller_->Resolve(state->motion);  // keeps the clip alive through callbacks
    if (!clip) return;
    Ref<Animator> self(this);
    Pose(clip, time_);
    if (self) RaiseEvents(*clip, t0, time_, fromEntry);
}

void Animator::Pose(const ClipPtr& playing, double t) {
    const AnimationClip& clip = *playing;
    // Also rebinds when the clip gained tracks since it was bound.
    if (boundClip_ != playing || curveTargets_.size() != clip.transformCurves().size() ||
        activeTargets_.size() != clip.activeCurves().size()) {
        boundClip_ = playing;
        auto bind = [&](const std::string& path) {
            if (path.empty()) return Ref<GameObject>(&gameObject());
            Transform* found = transform().Find(path);
            return Ref<GameObject>(found ? &found->gameObject() : nullptr);
        };
        curveTargets_.clear();
        for (const auto& c : clip.transformCurves()) curveTargets_.push_back(bind(c.path));
        activeTargets_.clear();
        for (const auto& c : clip.activeCurves()) activeTargets_.push_back(bind(c.path));
    }
    double len = clip.length;
    float local = static_cast<float>(clip.loop && len > kMinLoop ? std::fmod(t, len) : std::min(t, len));
    const auto& curves = clip.transformCurves();
    for (size_t i = 0; i < curves.size(); ++i) {
        GameObject* target = curveTargets_[i].Get();
        if (!target || curves[i].keys.empty()) continue;
        Vec3 v = curves[i].Sample(local);
        switch (curves[i].property) {
            case AnimatedProperty::LocalPosition:
                target->transform().SetLocalPosition(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->transform().SetLocalEulerAngles(v);
                break;
            case AnimatedProperty::LocalScale:
                target->transform().SetLocalScale(v);
                break;
        }
    }
    const auto& switches = clip.activeCurves();
    Ref<Animator> self(this);  // switching objects runs their callbacks, which may destroy this one
    for (size_t i = 0; i < switches.size() && self; ++i)
        if (GameObject* target = activeTargets_[i].Get(); target && !switches[i].keys.empty())
            target->SetActive(switches[i].Sample(local));
}

void Animator::RaiseEvents(const AnimationClip& clip, double t0, double t1, bool fromEntry) {
    const auto& events = clip.events();
    if (events.empty() || !isActiveAndEnabled()) return;
    uint64_t serial = serial_;
    auto due = [&](double at) { return (fromEntry ? at >= t0 - kEps : at > t0 + kEps) && at <= t1 + kEps; };
    double len = clip.length;
    if (!clip.loop || len < kMinLoop) {
        for (const auto& e : events)
            if (due(e.time) && !Deliver(e, serial)) return;
        return;
    }
    auto first = static_cast<long long>(std::floor(t0 / len));
    auto last = static_cast<long long>(std::floor((t1 + kEps) / len));
    first = std::max(first, last - kMaxPassesPerStep + 1);
    for (long long pass = first; pass <= last; ++pass)
        for (const auto& e : events)
            if (due(static_cast<double>(pass) * len + e.time) && !Deliver(e, serial)) return;
}

bool Animator::Deliver(const AnimationEvent& e, uint64_t serial) {
    Ref<Animator> self(this);
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
        if (!self || serial != serial_ || !isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace platform
