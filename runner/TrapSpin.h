#pragma once
// A spinning club standing on one side of the road.
#include "platform/engine/Engine.h"

class TrapSpin : public platform::Component {
  public:
    enum class Position : int { left = 0, right = 1 };
    float radiusTrap = 2.5f;
    Position position = Position::left;

    void Start() override;
};
