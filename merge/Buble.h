#pragma once
// The support robot's bubble telling the player that the grid is full: it grows in when shown and
// always faces the main camera. A drop that frees a tile shrinks it away (see Drag).
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"

class Buble : public platform::Component {
  public:
    static inline platform::Ref<Buble> instance;
    static constexpr float kGrowSeconds = 0.5f;

    void Awake() override { SharedInstance::Register(instance, this); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
