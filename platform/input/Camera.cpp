#include "platform/input/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"

namespace platform {

namespace {

// Every camera switched on or off (enabled, disabled, its object switched, destroyed) passes
// through OnEnable / OnDisable, which count here; with the tag count, that is all that can change
// which camera is the main one.
uint64_t g_cameraChanges = 0;

// main() is asked once per unit per frame; the walk over the cameras runs only after a change.
struct MainCamera {
    const World* world = nullptr;
    uint64_t cameraChanges = 0;
    uint64_t tagChanges = 0;
    Camera* camera = nullptr;
};
MainCamera g_main;

}  // namespace

Camera* Camera::main() {
    World& world = World::Current();
    const uint64_t tags = GameObject::tagChanges();
    if (g_main.world != &world || g_main.cameraChanges != g_cameraChanges || g_main.tagChanges != tags)
        g_main = {&world, g_cameraChanges, tags, world.input().mainCamera()};
    return g_main.camera;
}

int Camera::pixelWidth() const {
    return std::max(1, Device::ScreenWidth());
}

int Camera::pixelHeight() const {
    return std::max(1, Device::ScreenHeight());
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::TanHalfFov() const {
    // A field of view at or past 0 or 180 degrees has no projection; keep it just inside.
    float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
    return std::tan(fov * std::numbers::pi_v<float> / 360.f);
}

Vec3 Camera::ViewDirection(Vec2 screen) const {
    float t = TanHalfFov();
    float nx = 2 * screen.x / static_cast<float>(pixelWidth()) - 1;
    float ny = 2 * screen.y / static_cast<float>(pixelHeight()) - 1;
    return {nx * t * aspect(), ny * t, 1};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& tr = transform();
    Vec3 dir = tr.rotation() * ViewDirection(screen);
    return Ray(tr.position() + dir * std::max(0.f, nearClipPlane), dir);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& tr = transform();
    Vec3 v = tr.rotation().Inverse() * (world - tr.position());
    // A point in the camera's own plane has no projection; push it just off the plane.
    float depth = std::fabs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
    float t = TanHalfFov();
    float nx = v.x / (depth * t * aspect());
    float ny = v.y / (depth * t);
    return {(nx + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (ny + 1) * 0.5f * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * (ViewDirection({screen.x, screen.y}) * screen.z);
}

void Camera::OnEnable() {
    ++g_cameraChanges;
    input_ = &gameObject().world().input();
    input_->AddCamera(*this);
}

void Camera::OnDisable() {
    ++g_cameraChanges;
    if (input_) input_->RemoveCamera(*this);
    input_ = nullptr;
}

}  // namespace platform
