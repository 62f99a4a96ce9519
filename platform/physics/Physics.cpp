/*
 * Turns static query calls into calls on one PhysicsWorld, that of the world current when the call
 * runs. No state is kept here: argument checks, the kept shapes and the sorting of results all lie
 * in PhysicsWorld.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/World.h"

namespace platform {
namespace {
// Looked up afresh on every call: a reference kept across calls would go on naming the old world
// once another became current.
PhysicsWorld& Current() {
    return World::Current().physics();
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                           bool includeTriggers) {
    // The direction need not be unit length, as PhysicsWorld normalises it: (0, 0, 5) with
    // maxDistance 10 reaches 10 units, not 50.
    return Current().Raycast(Ray(origin, direction), maxDistance, mask, includeTriggers);
}
std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                           bool includeTriggers) {
    return Current().Raycast(ray, maxDistance, mask, includeTriggers);
}
std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            bool includeTriggers) {
    return Current().RaycastAll(Ray(origin, direction), maxDistance, mask, includeTriggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            bool includeTriggers) {
    return Current().RaycastAll(ray, maxDistance, mask, includeTriggers);
}
std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                              bool includeTriggers) {
    return Current().OverlapSphere(center, radius, mask, includeTriggers);
}
std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, LayerMask mask,
                                           bool includeTriggers) {
    return Current().OverlapBox(center, halfExtents, orientation, mask, includeTriggers);
}

}  // namespace platform
