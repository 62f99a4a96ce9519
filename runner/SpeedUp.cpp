#include "runner/SpeedUp.h"

using namespace platform;

void SpeedUp::OnEnable() {
    // Only the look: the battle's end is what puts the game speed back.
    ShowLook(false);
}

void SpeedUp::_OnclickSpeed() {
    if (Time::timeScale() == 2) {
        Time::SetTimeScale(1);
        ShowLook(false);
    } else if (Time::timeScale() == 1) {
        Time::SetTimeScale(2);
        ShowLook(true);
    }
}

void SpeedUp::ShowLook(bool doubled) {
    if (Image* img = buttonImg.Get()) img->sprite = doubled ? speed2xSpr : speed1xSpr;
    if (Image* img = img_Check.Get()) img->sprite = doubled ? Check2xSpr : Check1xSpr;
    if (Text* txt = txt_Speed.Get()) txt->text = doubled ? "X2" : "X1";
}
