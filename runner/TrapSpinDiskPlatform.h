#pragma once
// Spinning platform of 4, 6 or 8 m (type 0, 1, 2), chosen by the template.
#include "platform/engine/Engine.h"

class TrapSpinDiskPlatform : public platform::Component {
  public:
    platform::Template spinDiskPlatform4m;
    platform::Template spinDiskPlatform6m;
    platform::Template spinDiskPlatform8m;
    int type = 0;

    void Start() override;
};
