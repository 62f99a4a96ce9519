/*
 * Passes a component's questions and requests to its owning object and that object's world. Name,
 * tag and transform are read through the owner, while enabling, unregistering and coroutines go to
 * the world. Calls that go through the owner need the component to be attached first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/World.h"

namespace platform {

Component::~Component() {
    if (owner_) owner_->world_.Unregister(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->CompareTag(t);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake, after destruction or under an inactive object, the new flag is stored without
    // running callbacks.
    if (!awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (on)
        owner_->world_.EnableCallbacks(*this);
    else
        owner_->world_.DisableCallbacks(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

CoroutineId Component::StartCoroutine(Coroutine routine) {
    return owner_->world_.StartCoroutine(*this, std::move(routine));
}
void Component::StopCoroutine(CoroutineId id) {
    owner_->world_.StopCoroutine(id);
}
void Component::StopAllCoroutines() {
    owner_->world_.StopAllCoroutines(*this);
}

namespace {
// Takes fn by value, so the coroutine holds it through the wait after Invoke has returned.
Coroutine CallLater(std::function<void()> fn, float delay) {
    co_await WaitForSeconds{delay};
    fn();
}
}  // namespace

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
    StartCoroutine(CallLater(std::move(fn), delaySeconds));
}

}  // namespace platform
