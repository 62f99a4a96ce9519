/*
 * Stores local values and derives world values from the parent chain on demand. A local change
 * leads to MarkStale, which flags the subtree; Refresh and RefreshPose later recompute what is
 * read and clear only their own bit. The world setters convert into the parent's space and store a
 * local value. SetParent moves the owning pointer between child and root lists, and its steps
 * depend on their order.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Transform::MarkStale() {
    stale_ = kAllStale;
    ++changes_;
    // A crowd's members lie all over the heap and each is one wait: ask for those a few places
    // ahead early, so the waits overlap.
    constexpr size_t kAhead = 6;
    const auto& children = owner_.children_;
    const size_t n = children.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&children[i + kAhead]->transform_.stale_, 1);
        Transform& t = children[i]->transform_;
        // A child with only one bit set is still visited, since the other kind of value may be
        // fresh in it or below it.
        if (t.stale_ != kAllStale) t.MarkStale();
    }
}

void Transform::Refresh() const {
    // The same arithmetic as walking the chain on every read (TransformPoint of the parent), so
    // cached values are bit for bit what that gave.
    if (const GameObject* p = owner_.parent()) {
        const Transform& pt = p->transform();
        // Climbs until it meets a fresh ancestor; the lines below read the parent's cached fields
        // directly, so they must be fresh by then.
        if (pt.stale_ & kWorldStale) pt.Refresh();
        // Parent at x 10 with scale 2 and no rotation, local x 1: the world x is 10 + 2 * 1 = 12.
        worldPosition_ = pt.worldPosition_ + pt.worldRotation_ * Scale(pt.worldScale_, localPosition_);
        worldRotation_ = (pt.worldRotation_ * localRotation_).Normalized();
        worldScale_ = Scale(pt.worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ &= ~kWorldStale;
}

void Transform::RefreshPose() const {
    if (const GameObject* p = owner_.parent()) {
        p->transform().worldPose().ComposeInto(pose_, localPosition_, localRotation_, localScale_);
    } else {
        pose_.position = localPosition_;
        pose_.scale = localScale_;
        pose_.SetRotation(localRotation_);
    }
    stale_ &= ~kPoseStale;
}

void Transform::SetPosition(Vec3 world) {
    const GameObject* p = owner_.parent();
    SetLocal(localPosition_, p ? p->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    // Refresh computes parent * local, so the parent's inverse has to stand on the left to cancel
    // it.
    const GameObject* p = owner_.parent();
    SetLocal(localRotation_, (p ? p->transform().rotation().Inverse() * world : world).Normalized());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    if (stale_ & kWorldStale) Refresh();
    return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    if (stale_ & kWorldStale) Refresh();
    Vec3 d = worldRotation_.Inverse() * (world - worldPosition_);
    Vec3 s = worldScale_;
    // An axis with scale 0 can't be undone and gives 0 instead of infinity.
    auto safe = [](float v, float k) { return k != 0 ? v / k : 0.f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 d = worldTarget - position();
    // The limit is on the squared length, so targets nearer than 1e-6 leave the rotation as it is.
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = owner_;
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == go.parent_) return;
    // Refuse cycles: a parent cannot move under its own descendant.
    for (GameObject* g = target; g; g = g->parent_)
        if (g == &go) return;

    // World values and scene are read while the old parent link still stands; after the move they
    // would come from the new chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World& world = go.world_;
    Scene* scene = go.scene();
    auto owned = world.Detach(go);
    if (!owned) return;
    // The cached values belong to the old parent. Also, a fresh object under a stale parent would
    // break the rule that lets marking stop early, and later moves would not reach it.
    MarkStale();
    world.physics().Reparenting(go, target);
    if (target) {
        go.parent_ = target;
        go.scene_ = nullptr;
        target->children_.push_back(std::move(owned));
    } else {
        go.parent_ = nullptr;
        go.scene_ = scene ? scene : world.activeScene_.get();
        go.scene_->roots_.push_back(std::move(owned));
    }
    // The new parent link must be set by now, because both setters convert through it.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = target ? target->transform().lossyScale() : Vec3::One();
        // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 the
        // world value is kept as the local one.
        auto safe = [](float v, float k) { return k != 0 ? v / k : v; };
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
        // localScale_ was written directly, not through SetLocal, so the marking is done by hand.
        MarkStale();
    }
    go.RefreshActiveInHierarchy();
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    // "a/b/c" splits into "a" and "b/c". Only direct children are compared with the head, so a
    // plain name doesn't search deeper levels.
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (auto& c : owner_.children_) {
        if (c->name() != head) continue;
        if (rest.empty()) return &c->transform();
        // If this child lacks the rest of the path, the loop goes on to later siblings of the same
        // name.
        if (auto* t = c->transform().Find(rest)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const GameObject* p = owner_.parent();
    const auto* list = p ? &p->children_ : (owner_.scene_ ? &owner_.scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* p = owner_.parent();
    auto* list = p ? &p->children_ : (owner_.scene_ ? &owner_.scene_->roots_ : nullptr);
    if (!list) return;
    int cur = GetSiblingIndex();
    // The index counts places after the move: in A B C D, moving A to 2 gives B C A D. Size - 1 is
    // also the end of the list once the item is out.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    auto owned = std::move((*list)[static_cast<size_t>(cur)]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to bring this down to the last place.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at the object itself, so it counts as a child of itself.
    for (const GameObject* g = &owner_; g; g = g->parent())
        if (g == &ancestor.gameObject()) return true;
    return false;
}

}  // namespace platform
