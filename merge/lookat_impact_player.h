#pragma once
// Keeps the impact holder under a player's melee attack turned towards that fighter's target.
#include "platform/engine/Engine.h"

class PlayerAttackCheck_Melee;

class lookat_impact_player : public platform::Component {
  public:
    void Update() override;

  private:
    // The attack above, looked up again only when it is gone or the holder moved to another parent
    // (every melee soldier of a crowd runs this each frame).
    platform::Ref<PlayerAttackCheck_Melee> blow_;
    platform::Ref<platform::GameObject> parentSeen_;
    bool looked_ = false;
};
