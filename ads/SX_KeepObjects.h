#pragma once
// Marks its object to survive scene loads: the service objects of the loading scene (the ad
// facade and services, the analytics start-up) carry it into the main scene.
#include "platform/engine/Engine.h"

class SX_KeepObjects : public platform::Component {
  public:
    void Awake() override { platform::DontDestroyOnLoad(&gameObject()); }
};
