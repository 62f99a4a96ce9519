#pragma once
// Saw running along one edge of the road.
#include "platform/engine/Engine.h"

class TrapSawType1 : public platform::Component {
  public:
    enum class KindSawType1 : int { left = 0, right = 1 };
    platform::Ref<platform::GameObject> saw;
    KindSawType1 kind = KindSawType1::left;

    void Start() override;
};
