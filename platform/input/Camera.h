#pragma once
// A perspective camera: it looks along its object's forward (+z) with its up (+y), ignores scale,
// and maps the screen (pixels, origin bottom-left, y up; size from Device, 720 x 1280 by default)
// onto its view. Render code reads the same fields.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/math/Vec.h"
#include "platform/physics/Ray.h"

namespace platform {

class InputSystem;

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    LayerMask cullingMask = LayerMask::All();
    // Cameras drawn over this one's picture, in order (a scene's overlay on top of the main view).
    std::vector<Ref<Camera>> cameraStack;

    // The first enabled camera tagged "MainCamera" of the current World, or nullptr.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }
    // x, y in pixels; z is the depth in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The point at depth `screen.z` in front of the camera under the pixel (screen.x, screen.y).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void OnEnable() final;
    void OnDisable() final;

  private:
    // The view-space direction through a pixel, with z = 1.
    Vec3 ViewDirection(Vec2 screen) const;
    float TanHalfFov() const;
    InputSystem* input_ = nullptr;
};

}  // namespace platform
