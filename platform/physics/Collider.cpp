#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float At(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

}  // namespace

Collider::~Collider() {
    // Normally OnDisable already left; this only guards odd teardown orders, without callbacks.
    if (physics_) physics_->Remove(*this, false);
}

int Collider::layer() const {
    return gameObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The trigger step asks this for every collider in contact, every step.
    const uint64_t epoch = (physics_ ? physics_ : &gameObject().world().physics())->bodyEpoch_;
    if (bodyEpoch_ == epoch && (!body_ || body_->isActiveAndEnabled())) return body_;
    body_ = nullptr;
    for (const GameObject* g = &gameObject(); g && !body_; g = g->parent())
        for (const auto& c : g->components())
            if (auto* body = ComponentCast<Rigidbody>(c.get()); body && body->isActiveAndEnabled()) {
                body_ = body;
                break;
            }
    bodyEpoch_ = epoch;
    return body_;
}

const std::vector<Collider::Receiver>& Collider::TriggerReceivers() const {
    // No component came or went on its object since the last look: nothing to read.
    if (receiversFresh_ && physics_) return receivers_;
    receiversFresh_ = physics_ != nullptr;
    // A component list only grows at its end and loses components that are gone for good, and
    // instance ids are never reused: the same length and the same last component mean the same
    // list.
    const auto& all = gameObject().components();
    const uint64_t last = all.empty() ? 0 : all.back()->GetInstanceID();
    if (all.size() == receiversOfCount_ && last == receiversOfLast_) return receivers_;
    receivers_.clear();
    receiverCalls_ = 0;
    for (const auto& c : all)
        if (const uint8_t calls = c->triggerCallbacks()) {
            receivers_.push_back({c.get(), calls});
            receiverCalls_ |= calls;
        }
    receiversOfCount_ = all.size();
    receiversOfLast_ = last;
    return receivers_;
}

void Collider::OnEnable() {
    gameObject().world().physics().Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this, true);
}

Collider::ShapeKey BoxCollider::LocalShape() const {
    return {{center.x, center.y, center.z, size.x, size.y, size.z}};
}

Collider::ShapeKey CapsuleCollider::LocalShape() const {
    return {{center.x, center.y, center.z, radius, height, static_cast<float>(std::clamp(direction, 0, 2))}};
}

Collider::ShapeKey SphereCollider::LocalShape() const {
    return {{center.x, center.y, center.z, radius}};
}

WorldShape BoxCollider::ToWorld(const Pose& pose) const {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = pose.TransformPoint(center);
    for (int i = 0; i < 3; ++i) s.axis[i] = pose.basis[i];
    s.half = Abs(Scale(size, pose.scale)) * 0.5f;
    return s;
}

WorldShape CapsuleCollider::ToWorld(const Pose& pose) const {
    int dir = std::clamp(direction, 0, 2);
    Vec3 scale = Abs(pose.scale);
    float radial = std::max(At(scale, (dir + 1) % 3), At(scale, (dir + 2) % 3));
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = pose.TransformPoint(center);
    s.radius = std::fabs(radius) * radial;
    float halfSegment = std::max(0.f, std::fabs(height) * At(scale, dir) * 0.5f - s.radius);
    Vec3 axis = pose.basis[dir];
    s.a = s.center - axis * halfSegment;
    s.b = s.center + axis * halfSegment;
    return s;
}

WorldShape SphereCollider::ToWorld(const Pose& pose) const {
    Vec3 scale = Abs(pose.scale);
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = pose.TransformPoint(center);
    s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace platform
