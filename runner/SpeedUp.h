/*
 * Flips the global time scale between 1 and 2 on a click and shows the matching sprites and label;
 * at any other scale the click does nothing.
 */
#pragma once
// The x1 / x2 game-speed button of the pre-battle screen.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

class SpeedUp : public platform::Component {
  public:
    platform::Ref<platform::Image> buttonImg;
    platform::Ref<platform::Image> img_Check;
    platform::Ref<platform::Text> txt_Speed;
    std::string speed2xSpr;
    std::string speed1xSpr;
    std::string Check2xSpr;
    std::string Check1xSpr;

    void OnEnable() override;
    void _OnclickSpeed();

  private:
    void ShowLook(bool doubled);
};
