#include "runner/CurveFakePosition.h"

#include "track/CurveWorld.h"

using namespace platform;

void CurveFakePosition::Start() {
    objX0 = transform().localPosition().x;
}

void CurveFakePosition::Update() {
    const CurveWorld* curve = CurveWorld::instance.Get();
    if (!camera_) camera_ = GameObject::FindWithTag("MainCamera");
    const GameObject* cam = camera_.Get();
    if (!curve || !cam) return;
    const float dz = transform().position().z - cam->transform().position().z;
    // The shader bends by the square of the distance ahead of the camera.
    objX1 = objX0 + dz * dz * (curve->currentTurn / 100);
    Vec3 p = transform().localPosition();
    p.x = objX1;
    transform().SetLocalPosition(p);
}
