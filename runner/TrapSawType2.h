#pragma once
// Pair of saws: both on one half of the road, or one along each edge.
#include "platform/engine/Engine.h"

class TrapSawType2 : public platform::Component {
  public:
    enum class KindOfSawType2 : int { left = 0, right = 1, bothSide = 2 };
    platform::Ref<platform::GameObject> saw1;
    platform::Ref<platform::GameObject> saw2;
    KindOfSawType2 kind = KindOfSawType2::left;

    void Start() override;
};
