#pragma once
// Chopping blade reaching in from one side of the road.
#include "platform/engine/Engine.h"

class ChapChopBlade : public platform::Component {
  public:
    enum class Position : int { left = 0, right = 1 };
    Position position = Position::left;

    void Start() override;
};
