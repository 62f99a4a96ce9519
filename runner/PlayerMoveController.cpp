#include "runner/PlayerMoveController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "screens/UiManager.h"

using namespace platform;

namespace {

// Ten times the finger's sideways travel on the steering surface.
constexpr float kDragGain = 10;
// Touch rays only look at the steering surface.
constexpr LayerMask kSteeringMask{512};

// The hit's sideways place on the steering surface, in the surface's own space.
std::optional<float> SurfaceX(const Camera& camera, Vec2 screen) {
    const auto hit = Physics::Raycast(camera.ScreenPointToRay(screen), Physics::Infinity, kSteeringMask);
    if (!hit) return std::nullopt;
    const Transform* surface = hit->transform();
    if (!surface) return std::nullopt;
    return surface->InverseTransformPoint(hit->point).x;
}

}  // namespace

void PlayerMoveController::Update() {
    if (!availableToMove) return;
    if (UiManager::instance && UiManager::instance->isUI) return;
    const int count = Input::touchCount();
    if (count == 0) return;
    const Camera* camera = cam ? cam.Get() : Camera::main();
    if (!camera) return;
    // With several fingers down the last one steers.
    const Touch touch = Input::GetTouch(count - 1);
    switch (touch.phase) {
        case TouchPhase::Began:
            if (const auto x = SurfaceX(*camera, touch.position)) {
                startTouchPosition = {*x, 0, 0};
                endTouchPosition = startTouchPosition;
            }
            break;
        case TouchPhase::Moved:
            if (const auto x = SurfaceX(*camera, touch.position)) Drag(*x);
            break;
        case TouchPhase::Ended:
            startTouchPosition = {};
            endTouchPosition = {};
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

void PlayerMoveController::Drag(float h) {
    GameObject* crowd = allCharacterGo.Get();
    if (!crowd) return;
    startTouchPosition = endTouchPosition;
    currentDirect = h - endTouchPosition.x >= 0 ? 1.f : -1.f;
    endTouchPosition = {h, 0, 0};
    distanceToMove = Distance(startTouchPosition, endTouchPosition) * currentDirect * kDragGain;

    // An even or full row leans half a spacing to the left, so its range does too.
    const int soldiers = crowd->transform().childCount();
    const float shift = soldiers % 2 == 1 && soldiers < 10 ? 0.f : 0.5f;
    const float lo = boundSize - borderValue + shift;
    const float hi = borderValue - boundSize + shift;

    Transform& t = crowd->transform();
    const float x = t.localPosition().x;
    float nx = 0;
    if (x >= lo && x <= hi) {
        nx = std::clamp(x + distanceToMove, lo, hi);
    } else {
        // The formation grew past the road edge: it may only come back towards the middle.
        nx = std::clamp(x + distanceToMove, -std::fabs(x), std::fabs(x));
    }
    newPos = {nx, 0, 0};
    t.SetLocalPosition(MoveTowards(t.localPosition(), newPos, speed * Time::deltaTime()));
}

Coroutine PlayerMoveController::CalculateBound(float timeDelay) {
    // May run on the crowd's object, which does not keep this controller alive.
    Ref<PlayerMoveController> self(this);
    co_await WaitForSeconds{timeDelay};
    if (!self) co_return;
    float left = 0, right = 0;
    if (GameObject* crowd = allCharacterGo.Get()) {
        const Transform& t = crowd->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            const float x = t.GetChild(i)->localPosition().x;
            left = i == 0 ? x : std::min(left, x);
            right = i == 0 ? x : std::max(right, x);
        }
    }
    boundValueLeft = left;
    boundValueRight = right;
    boundSize = (right - left) * 0.5f;
    offsetVector = {(left + right) * 0.5f, 0, 0};
}
