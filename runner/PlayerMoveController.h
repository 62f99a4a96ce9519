#pragma once
// Steers the crowd sideways under the player's finger and keeps the formation on the road.
#include "platform/engine/Engine.h"

namespace platform {
class Camera;
}

class PlayerMoveController : public platform::Component {
  public:
    platform::Ref<platform::Camera> cam;
    platform::Vec3 startTouchPosition;
    platform::Vec3 endTouchPosition;
    platform::Ref<platform::GameObject> allCharacterGo;
    float boundValueLeft = 0;
    float boundValueRight = 0;
    float boundSize = 0;
    platform::Vec3 offsetVector;
    float borderValue = 5;
    float currentDirect = 1;
    float speed = 100;
    platform::Ref<platform::GameObject> controlPanel;
    bool availableToMove = true;
    float distanceToMove = 0;
    platform::Vec3 newPos;

    void Update() override;
    // Recomputes the bounds from the soldiers' local x after timeDelay.
    platform::Coroutine CalculateBound(float timeDelay);

  private:
    void Drag(float h);
};
