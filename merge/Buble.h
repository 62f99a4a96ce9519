#pragma once
// The support robot's bubble telling the player that the grid is full.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"

class Buble : public platform::Component {
  public:
    static inline platform::Ref<Buble> instance;

    void Awake() override { SharedInstance::Register(instance, this); }
};
