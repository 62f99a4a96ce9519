#pragma once
// Keeps the impact holder under a player's melee attack turned towards that fighter's target.
#include "platform/engine/Engine.h"

class lookat_impact_player : public platform::Component {
  public:
    void Update() override;
};
