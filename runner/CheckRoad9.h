#pragma once
// The check near the end of the track: a small crowd (or an early level) sprints to the finish, a
// big one from level 10 on meets one last obstacle.
#include <cstdint>

#include "platform/engine/Engine.h"

class CheckRoad9 : public platform::Component {
  public:
    bool isTriggered = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void RestartCheck();

  private:
    uint64_t restartSub_ = 0;
};
