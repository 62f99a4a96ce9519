#pragma once
// Colliders: shapes in the local space of their object (its world position, rotation and scale
// apply), with the object's layer. A collider takes part in contacts and ray casts while it is
// enabled and its object is active in the hierarchy; it joins its world's PhysicsWorld in OnEnable
// and leaves it in OnDisable, which the engine also calls before destroying it.
//
// Scale: a box scales per axis; a sphere's radius by the largest axis scale; a capsule's height by
// its direction axis and its radius by the larger of the other two, as game engines do.
//
// Colliders attached to the same Rigidbody (on their object or a parent) make no contacts with
// each other; colliders on the same object never do.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vec.h"
#include "platform/physics/Shapes.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;

    // Local-space centre of the shape.
    Vec3 center{};
    // Contacts need at least one trigger; nothing here pushes solids apart, they serve ray casts
    // and meet triggers.
    bool isTrigger = false;

    int layer() const;
    // The enabled body on its object or the nearest parent that has one; remembered until a body
    // comes or goes or the hierarchy changes.
    Rigidbody* attachedRigidbody() const;
    // Enabled, active and registered with a physics world.
    bool IsRegistered() const { return physics_ != nullptr; }

    // The shape in world space for the object's world pose.
    virtual WorldShape ToWorld(const Pose& pose) const = 0;

    // Everything ToWorld reads besides the pose, bit for bit: the same key and the same pose give
    // the same shape, so a kept world shape stays good while both read the same.
    struct ShapeKey {
        float v[8] = {};
        bool operator==(const ShapeKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    virtual ShapeKey LocalShape() const = 0;

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    struct Receiver {
        Component* component;
        uint8_t calls;  // the trigger callbacks its class overrides
    };
    // The components of its object whose class overrides a trigger callback, in their order.
    const std::vector<Receiver>& TriggerReceivers() const;

    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    uint32_t serial_ = 0;  // new for every registration; names the collider in contact keys
    std::vector<uint64_t> contactKeys_;  // its current contacts, in no order
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyEpoch_ = 0;  // PhysicsWorld::bodyEpoch_ when body_ was found
    // TriggerReceivers and the callbacks any of them overrides; the object's component list they
    // were read from: its length and the instance id of its last component (0 when never read);
    // fresh: read while registered, and no component came or went on its object since.
    mutable std::vector<Receiver> receivers_;
    mutable uint8_t receiverCalls_ = 0;
    mutable size_t receiversOfCount_ = 0;
    mutable uint64_t receiversOfLast_ = 0;
    mutable bool receiversFresh_ = false;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    WorldShape ToWorld(const Pose& pose) const override;
    ShapeKey LocalShape() const override;
};

// direction: 0 = x, 1 = y, 2 = z. Height includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    WorldShape ToWorld(const Pose& pose) const override;
    ShapeKey LocalShape() const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    WorldShape ToWorld(const Pose& pose) const override;
    ShapeKey LocalShape() const override;
};

// Marks a body: the colliders on its object and its children act as one (no contacts among
// themselves). Bodies are moved by their transforms; there is no simulated motion.
class Rigidbody : public Component {
  public:
    ~Rigidbody() override;
    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;  // set from OnEnable to OnDisable
};

}  // namespace platform
