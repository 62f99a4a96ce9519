#pragma once
// The container of every obstacle placed on the track; emptied whenever a level is built.
#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"

class ObstaclesManager : public platform::Component {
  public:
    inline static platform::Ref<ObstaclesManager> instance;

    void Awake() override { SharedInstance::Register(instance, this); }
    // Destroys every child at once, last to first, so the new track never overlaps the old one.
    void ClearObstacles();
};
