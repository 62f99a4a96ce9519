/*
 * Plays a controller's states on an object: each step takes at most one transition, moves the
 * state's clock on, poses the bound objects and then raises the events the clock passed.
 * Parameters sit in one array that outlives a change of controller, with Bind mapping the
 * controller's own indices onto it. paramsRevision_ tells the transition search when a fruitless
 * result is out of date, and serial_ tells event delivery that a callback has entered another
 * state. Switching objects and raising events run foreign code that may destroy the animator, so
 * they come last in a step.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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

// Parameters that already exist keep their value and type, so those set before the controller
// arrives are not lost; the declared defaults fill in the missing ones. A null controller leaves
// the animator without a state.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    ++paramsRevision_;
    stateIndex_ = -1;
    stateName_.clear();
    boundCtl_ = nullptr;
    playingCtl_ = nullptr;
    playing_.reset();
    boundClip_.reset();
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    if (!ctl) return;
    // One allocation for the lot: a crowd binds thousands of animators in one frame.
    size_t missing = 0;
    for (const auto& p : ctl->parameters()) missing += FindParam(p.name) == nullptr;
    params_.reserve(params_.size() + missing);
    for (const auto& p : ctl->parameters())
        if (!FindParam(p.name)) params_.push_back({p.name, p.type, p.defaultValue});
    // stateName_ was cleared above, so this maps the parameters without looking up a state, and
    // the default state is then entered from its start.
    Bind(*ctl);
    if (const int d = ctl->DefaultStateIndex(); d >= 0) Enter(*ctl, d, 0);
}

// ---------------------------------------------------------------- parameters

const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

Animator::Param* Animator::FindParam(std::string_view name) {
    return const_cast<Param*>(std::as_const(*this).FindParam(name));
}

// Takes an index into the controller's declared parameters and falls back to a search by name when
// the index or its slot is unusable. The pointer goes into params_, so adding a parameter may
// invalidate it.
Animator::Param* Animator::ParamFor(int declared, std::string_view name) {
    if (declared >= 0 && static_cast<size_t>(declared) < boundCount_) {
        if (slots_.empty()) return &params_[static_cast<size_t>(declared)];
        if (const int slot = slots_[static_cast<size_t>(declared)]; slot >= 0)
            return &params_[static_cast<size_t>(slot)];
    }
    return FindParam(name);
}

// The type counts just when the parameter is created. SetFloat on an existing trigger leaves it a
// trigger, which a transition will still consume. NaN is dropped, so no condition ever compares
// against it.
void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
    if (std::isnan(value)) return;
    if (Param* p = FindParam(name)) {
        // The same bits again change nothing a transition reads, so the quiet check stays valid
        // (a fight's tail sets every unit's flags to what they already are, every frame).
        if (std::bit_cast<uint32_t>(p->value) == std::bit_cast<uint32_t>(value)) return;
        ++paramsRevision_;
        p->value = value;
        return;
    }
    ++paramsRevision_;
    params_.push_back({std::string(name), type, value});
    boundCtl_ = nullptr;  // the controller may declare it: bind again
}

// An unknown name reads as 0, which makes GetBool false and GetInteger 0.
float Animator::Get(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->value : 0.f;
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
// Every kind is stored as a float, so whole numbers are exact up to 16777216 in magnitude.
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    // The cast cuts toward zero: 2.7 stored through SetFloat reads as 2.
    return static_cast<int>(Get(name));
}
// The trigger stays at 1 until ResetTrigger or a taken transition that names it in a condition.
// Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 0);
}
bool Animator::HasParameter(std::string_view name) const {
    return FindParam(name) != nullptr;
}

// ---------------------------------------------------------------- states

const AnimatorController* Animator::Bound() {
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    // A swapped base controller, a changed number of declared parameters, or Set having cleared
    // boundCtl_ each put the mapping out of date, so it is rebuilt before an index is used.
    if (ctl && (ctl != boundCtl_ || boundCount_ != ctl->parameters().size())) Bind(*ctl);
    return ctl;
}

// If the new controller has no state of the current name, stateIndex_ becomes -1 and the next
// Advance enters the default state.
void Animator::Bind(const AnimatorController& ctl) {
    // An override's base may have been swapped: the state goes on by its name.
    if (&ctl != boundCtl_ && !stateName_.empty()) stateIndex_ = ctl.StateIndex(stateName_);
    boundCtl_ = &ctl;
    const auto& declared = ctl.parameters();
    boundCount_ = declared.size();
    // Parameter names are unique here, so when the first ones are the declared ones in order the
    // controller's index is ours and no table is needed (the usual case: declared on binding).
    bool same = declared.size() <= params_.size();
    for (size_t i = 0; same && i < declared.size(); ++i) same = params_[i].name == declared[i].name;
    if (same) {
        slots_.clear();
        return;
    }
    // With params_ holding speed, hit and the controller declaring hit, speed, slots_ becomes 1,
    // 0. A declared name that is absent gets -1, which sends ParamFor to the search by name.
    slots_.resize(declared.size());
    for (size_t i = 0; i < declared.size(); ++i) {
        const Param* p = FindParam(declared[i].name);
        slots_[i] = p ? static_cast<int>(p - params_.data()) : -1;
    }
}

// Being const, this cannot rebind. It uses stateIndex_ while the binding still matches the
// controller and otherwise looks the state up by name.
const AnimatorState* Animator::CurrentState() const {
    const AnimatorController* ctl = controller_ ? controller_->controller() : nullptr;
    if (!ctl || stateName_.empty()) return nullptr;
    if (ctl == boundCtl_ && stateIndex_ >= 0 && static_cast<size_t>(stateIndex_) < ctl->stateCount())
        return &ctl->state(static_cast<size_t>(stateIndex_));
    return ctl->FindState(stateName_);
}

// The index must be valid for ctl. Raising serial_ stops an event delivery in progress, even when
// the same state is entered again, and entered_ makes the next step include events lying exactly
// at the start time.
void Animator::Enter(const AnimatorController& ctl, int stateIndex, double atSeconds) {
    stateIndex_ = stateIndex;
    stateName_ = ctl.state(static_cast<size_t>(stateIndex)).name;
    time_ = atSeconds;
    entered_ = true;
    ++serial_;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorController* ctl = Bound();
    const int index = ctl ? ctl->StateIndex(stateName) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) + "' could not be found");
        return false;
    }
    // The start is given in clip lengths: 0.5 on a 2 s clip starts at 1 s, and 1.5 starts at 3 s,
    // in the second pass if it loops. Negative and non-finite values start at 0.
    float n = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.f) : 0.f;
    Enter(*ctl, index, n * ClipLength(ctl->state(static_cast<size_t>(index))));
    return true;
}

// Resolves the motion directly, because the PlayingClip cache is keyed by the current state and
// Play asks about one not yet entered.
double Animator::ClipLength(const AnimatorState& state) const {
    ClipPtr clip = controller_->Resolve(state.motion);
    return clip ? clip->length : 0;
}

const ClipPtr& Animator::PlayingClip(const AnimatorController& ctl) {
    return PlayingClip(ctl, ctl.state(static_cast<size_t>(stateIndex_)));
}

// The state passed must be the one at stateIndex_, since that index is part of the cache key. The
// result refers to playing_, which a change of controller resets, so a caller that runs callbacks
// needs its own copy.
const ClipPtr& Animator::PlayingClip(const AnimatorController& ctl, const AnimatorState& state) {
    const uint64_t revision = controller_->revision();
    if (playingCtl_ != &ctl || playingState_ != stateIndex_ || playingMotion_ != state.motion.get() ||
        playingRevision_ != revision) {
        playing_ = controller_->Resolve(state.motion);
        playingCtl_ = &ctl;
        playingState_ = stateIndex_;
        playingMotion_ = state.motion.get();
        playingRevision_ = revision;
    }
    return playing_;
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
    // The value goes on counting past the end: 3 s into a 2 s clip gives 1.5, looping or not. A
    // state without a clip, or with one of zero length, reads as 1, that is, finished.
    info.normalizedTime = info.length > 0 ? static_cast<float>(time_ / info.length) : 1.f;
    return info;
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorState* s = CurrentState();
    return s && s->name == stateName;
}

bool Animator::Holds(const AnimatorController& ctl, const AnimatorTransition& t,
                     const AnimatorLayout::Transition& resolved) {
    // With neither conditions nor an exit time the checks below would all pass at once, so such a
    // transition is refused here.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime) {
        const ClipPtr& clip = PlayingClip(ctl);
        double len = clip ? clip->length : 0;
        double normalized = len > 0 ? time_ / len : 1;
        // Time counts from the start of the state and is not wrapped at a loop. An exit time of
        // 0.9 on a 2 s clip is met from 1.8 s on, in later passes too.
        if (normalized + kEps < t.exitTime) return false;
    }
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        const AnimatorCondition& c = t.conditions[i];
        const Param* p = ParamFor(resolved.parameters[i], c.parameter);
        // A missing parameter fails the whole transition, even under IfNot, where a value of 0
        // would pass.
        if (!p) return false;
        float v = p->value;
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

// Transitions from any state are tried before the state's own, each list in order, and the first
// that holds wins.
Animator::Picked Animator::PickTransition(const AnimatorController& ctl, const AnimatorLayout& layout) {
    // Nothing held last frame and only the parameters could change that: until one is set, nothing
    // holds now either.
    if (quietLayout_ == layout.serial && quietState_ == stateIndex_ && quietParams_ == paramsRevision_)
        return {};
    bool waitsForTime = false;
    for (size_t i = 0; i < layout.anyState.size(); ++i) {
        const AnimatorLayout::Transition& r = layout.anyState[i];
        const AnimatorTransition& t = ctl.anyStateTransitions()[i];
        // The current state is always the first of its name, as destinations are.
        if (r.destination == stateIndex_ && !t.canTransitionToSelf) continue;
        // A negative destination stands for no state, and Enter would use it as an index.
        if (r.destination < 0) continue;
        if (Holds(ctl, t, r)) return {&t, &r};
        waitsForTime |= t.hasExitTime;
    }
    const auto& own = ctl.state(static_cast<size_t>(stateIndex_)).transitions();
    const auto& resolved = layout.states[static_cast<size_t>(stateIndex_)];
    for (size_t i = 0; i < resolved.size(); ++i) {
        if (resolved[i].destination < 0) continue;
        if (Holds(ctl, own[i], resolved[i])) return {&own[i], &resolved[i]};
        waitsForTime |= own[i].hasExitTime;
    }
    // An exit time can be reached with no parameter changing, so the empty result is remembered
    // only if no usable transition has one. Skipped transitions do not count: they stay skipped
    // while the layout and state are the same.
    if (!waitsForTime) {
        quietLayout_ = layout.serial;
        quietState_ = stateIndex_;
        quietParams_ = paramsRevision_;
    }
    return {};
}

// ---------------------------------------------------------------- playback

void Animator::Update() {
    Advance(Time::deltaTime());
}

// Transitions are tested at the time before the step. With a 1 s clip at 0.95, an exit time of 1
// and a step of 0.1, this call plays to 1.05 and the next one leaves the state. A state entered
// here gets the whole step.
void Animator::Advance(float deltaSeconds) {
    const AnimatorController* ctl = Bound();
    if (!ctl) return;
    if (stateIndex_ < 0 || static_cast<size_t>(stateIndex_) >= ctl->stateCount()) {
        const int d = ctl->DefaultStateIndex();
        if (d < 0) return;
        Enter(*ctl, d, 0);
    }
    const AnimatorLayout& layout = ctl->layout(stateIndex_);
    if (const Picked picked = PickTransition(*ctl, layout); picked.transition) {
        // Only triggers named by the taken transition are used up; others stay set for a later
        // one. These writes bypass Set, so the revision is raised by hand below.
        for (size_t i = 0; i < picked.transition->conditions.size(); ++i) {
            Param* p = ParamFor(picked.resolved->parameters[i], picked.transition->conditions[i].parameter);
            if (p && p->type == AnimatorParameterType::Trigger) p->value = 0;
        }
        ++paramsRevision_;
        Enter(*ctl, picked.resolved->destination, 0);
    }
    const AnimatorState& state = ctl->state(static_cast<size_t>(stateIndex_));

    double step = static_cast<double>(deltaSeconds) * speed * state.speed;
    // Negative and NaN steps both fail the test and become 0, so a step never moves the clock
    // back.
    if (!(step > 0)) step = 0;
    double t0 = time_;
    time_ += step;
    // The flag is cleared before any callback can run, so a Play made by a receiver sets it afresh
    // for the next step.
    bool fromEntry = std::exchange(entered_, false);
    const ClipPtr& playing = PlayingClip(*ctl, state);
    if (!playing) return;
    if (playing->activeCurves().empty() && playing->events().empty()) {
        Pose(playing, time_);  // only moves objects: no callback can drop the clip meanwhile
        return;
    }
    ClipPtr clip = playing;  // a copy keeps the clip alive through callbacks
    // False from Pose means a callback destroyed this animator, and no member may be touched after
    // that.
    if (Pose(clip, time_)) RaiseEvents(*clip, t0, time_, fromEntry);
}

// Paths are looked up once per binding. One that finds nothing leaves an empty reference, its
// track is skipped, and an object added later under that path is not noticed until the next
// rebind.
bool Animator::Pose(const ClipPtr& playing, double t) {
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
    const auto& curves = clip.transformCurves();
    const auto& switches = clip.activeCurves();
    if (curves.empty() && switches.empty()) return true;  // nothing to sample
    double len = clip.length;
    // At 5 s a 2 s clip samples at 1 s when it loops and holds its end at 2 s when it does not.
    float local = static_cast<float>(clip.loop && len > kMinLoop ? LoopTime(t, clip.length, &loopPass_)
                                                                 : std::min(t, len));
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
    if (switches.empty()) return true;
    Ref<Animator> self(this);  // switching objects runs their callbacks, which may destroy this one
    // self is tested before each switch because activeTargets_ goes away with the animator. The
    // switches belong to the clip, which the caller keeps alive.
    for (size_t i = 0; i < switches.size() && self; ++i)
        if (GameObject* target = activeTargets_[i].Get(); target && !switches[i].keys.empty())
            target->SetActive(switches[i].Sample(local));
    return static_cast<bool>(self);
}

void Animator::RaiseEvents(const AnimationClip& clip, double t0, double t1, bool fromEntry) {
    const auto& events = clip.events();
    if (events.empty() || !isActiveAndEnabled()) return;
    uint64_t serial = serial_;
    // An event on the boundary fires once: at 0.1, with steps 0 to 0.1 and 0.1 to 0.2, the first
    // step includes it and the second does not. The first step after entry also takes in its own
    // start, or an event at 0 would be missed.
    auto due = [&](double at) { return (fromEntry ? at >= t0 - kEps : at > t0 + kEps) && at <= t1 + kEps; };
    double len = clip.length;
    if (!clip.loop || len < kMinLoop) {
        for (const auto& e : events)
            if (due(e.time) && !Deliver(e, serial)) return;
        return;
    }
    // For a 1 s loop going from 0.9 to 2.1 the passes are 0 to 2, and an event at 0.5 is due once,
    // at 1.5. After a very long step only the latest kMaxPassesPerStep passes are considered.
    auto first = static_cast<long long>(std::floor(t0 / len));
    auto last = static_cast<long long>(std::floor((t1 + kEps) / len));
    first = std::max(first, last - kMaxPassesPerStep + 1);
    // Walking the events inside each pass raises them in time order across the loop's end.
    for (long long pass = first; pass <= last; ++pass)
        for (const auto& e : events)
            if (due(static_cast<double>(pass) * len + e.time) && !Deliver(e, serial)) return;
}

// Returns false when the remaining events must be dropped: a receiver destroyed or disabled the
// animator, or made it enter a state.
bool Animator::Deliver(const AnimationEvent& e, uint64_t serial) {
    Ref<Animator> self(this);
    // The receivers as the event starts (one added by a receiver waits for the next event), kept
    // on the stack unless the object has unusually many.
    constexpr size_t kNear = 8;
    std::array<Ref<Component>, kNear> near;
    std::vector<Ref<Component>> far;
    size_t count = 0;
    for (const auto& c : gameObject().components()) {
        if (!ComponentCast<AnimationEventReceiver>(c.get())) continue;
        if (count < kNear)
            near[count] = c.get();
        else
            far.emplace_back(c.get());
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        Component* c = (i < kNear ? near[i] : far[i - kNear]).Get();
        // An earlier receiver may have destroyed or disabled this one since the list was made.
        if (!c || !c->isActiveAndEnabled()) continue;
        ComponentCast<AnimationEventReceiver>(c)->OnAnimationEvent(e);
        // self comes first, since serial_ cannot be read once the animator is gone.
        if (!self || serial != serial_ || !isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace platform
