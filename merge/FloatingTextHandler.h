#pragma once
// A damage number: shown over the unit that was hit and gone a second later.
#include "platform/engine/Engine.h"

namespace Quarrytide::Character {

class FloatingTextHandler : public platform::Component {
  public:
    float lifeTime = 1;

    void Awake() override { platform::Destroy(&gameObject(), lifeTime); }
};

}  // namespace Quarrytide::Character

using Quarrytide::Character::FloatingTextHandler;
