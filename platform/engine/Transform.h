#pragma once
// Position, rotation and scale of a scene object relative to its parent. Each GameObject owns
// exactly one Transform. World values, and the pose the physics reads, are derived from the parent
// chain and kept until the object or one of its ancestors moves or changes parent: each is
// refreshed on its own, and a transform whose values are stale has descendants whose same values
// are stale too, so marking stops where it finds one with all stale, and reading a clean chain
// costs nothing.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/math/Pose.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    // The local setters write only values that differ, bit for bit: animation curves and tweens
    // put many objects where they already are each frame, and that must leave what is kept below
    // them fresh.
    void SetLocalPosition(Vec3 p) { SetLocal(localPosition_, p); }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { SetLocal(localRotation_, q.Normalized()); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { SetLocal(localScale_, s); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocal(localRotation_, Quat::Euler(deg)); }

    Vec3 position() const {
        if (stale_ & kWorldStale) Refresh();
        return worldPosition_;
    }
    void SetPosition(Vec3 world);
    Quat rotation() const {
        if (stale_ & kWorldStale) Refresh();
        return worldRotation_;
    }
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 lossyScale() const {
        if (stale_ & kWorldStale) Refresh();
        return worldScale_;
    }
    // The world pose as the physics composes it (Pose.h); not the same arithmetic as the world
    // values above, so not always the same bits.
    const Pose& worldPose() const {
        if (stale_ & kPoseStale) RefreshPose();
        return pose_;
    }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDeg) {
        SetLocal(localRotation_, (localRotation_ * Quat::Euler(eulerDeg)).Normalized());
    }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    Transform* parent() const;
    // Re-parents the owner; keeps the world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;  // nullptr when out of range
    // Finds a descendant by name or by a "a/b/c" path of names.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;

    // Moves on whenever its world values or its pose go stale (it or an ancestor moved or changed
    // parent). While it is not stale and the count reads the same, its world pose is what it was: caches
    // of world shapes check this instead of recomputing. They must read a world value after
    // caching (which makes it fresh), since a stale transform does not count further moves.
    uint32_t changeCount() const { return changes_; }
    bool stale() const { return (stale_ & kWorldStale) != 0; }

  private:
    enum : uint8_t { kWorldStale = 1, kPoseStale = 2, kAllStale = kWorldStale | kPoseStale };
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    template <class T>
    void SetLocal(T& field, const T& value) {
        if (SameBits(field, value)) return;
        field = value;
        Moved();
    }
    // Its local values changed: its world values and its descendants' are stale.
    void Moved() {
        if (stale_ != kAllStale) MarkStale();
    }
    void MarkStale();
    void Refresh() const;
    void RefreshPose() const;

    // Order matters: the owner, the stale bits and the count come last, so that marking a
    // subtree reads one cache line per object, the one holding the owner's parent and children.
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Pose pose_;
    GameObject& owner_;
    mutable uint8_t stale_ = kAllStale;
    uint32_t changes_ = 0;
};

}  // namespace platform
