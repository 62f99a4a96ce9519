#pragma once
// The graphics-quality panel of the settings screen: high quality bends the world and runs at 60
// frames a second, low quality keeps it straight at 30. A weak device gets no choice.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"

class CurveWorld;

class GraphicsSetting : public platform::Component {
  public:
    platform::Ref<platform::Toggle> lowGrapToggle;
    platform::Ref<platform::Toggle> highGrapToggle;
    // The world bend; switched off at low quality.
    platform::Ref<CurveWorld> curvedWorldCam;

    void OnEnable() override;
    void ChangelowGraphic();
    void ChangeHighGraphic();

  private:
    CurveWorld* Bend();
};
