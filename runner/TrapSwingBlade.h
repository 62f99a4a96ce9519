#pragma once
// A blade swinging back and forth across one half of the road.
#include "platform/engine/Engine.h"

class TrapSwingBlade : public platform::Component {
  public:
    enum class Position : int { left = 0, right = 1 };
    Position position = Position::left;
    platform::Ref<platform::GameObject> blade;

    void Start() override;
};
