/*
 * Stateless queries that see triggers and every layer unless the caller narrows them; bad input
 * such as a zero direction gives an empty result.
 */
#pragma once
// Game-code entry to the current World's physics: ray casts and overlap queries, as the game's
// components call them (Physics::Raycast(origin, direction, ...)).
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Physics {
  public:
    // Passes the maxDistance >= 0 check, so the ray has no end; a negative or NaN distance finds
    // nothing.
    static constexpr float Infinity = PhysicsWorld::kInfinity;

    // Only a strictly nearer hit replaces the best so far, so which of two equally near colliders
    // wins depends on list order, which removals change.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                             LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    // Nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                              LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    // Sorted by registration, not distance. Radius 0 is accepted; a negative or NaN one gives an
    // empty list.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All(),
                                                bool includeTriggers = true);
    // Half extents, unlike BoxCollider::size: (1, 1, 1) spans 2 units per axis. Signs are dropped.
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat{},
                                             LayerMask mask = LayerMask::All(), bool includeTriggers = true);
};

}  // namespace platform
