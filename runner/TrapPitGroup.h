#pragma once
// Pit on one side of the road; the trap brings its own floor.
#include "platform/engine/Engine.h"

class TrapPitGroup : public platform::Component {
  public:
    enum class position : int { left = 0, right = 1 };
    platform::Ref<platform::GameObject> TrapPitLeft;
    platform::Ref<platform::GameObject> TrapPitRight;
    position pos = position::left;

    void Start() override;
};
