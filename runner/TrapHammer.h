#pragma once
// One or two swinging hammers; the swing itself belongs to the template.
#include "platform/engine/Engine.h"

class TrapHammer : public platform::Component {
  public:
    enum class Type : int { left = 0, right = 1, bothSize = 2 };
    Type type = Type::left;
    platform::Ref<platform::GameObject> hammer1;
    platform::Ref<platform::GameObject> hammer2;

    void Start() override;
};
