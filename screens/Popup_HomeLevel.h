#pragma once
// The home screen, up before each run; the runner waits while `isTaptostart` is set. It shows the
// daily-gift calendar button (shaking while today's gift is unclaimed) and closes on a tap, which
// starts the run.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_HomeLevel : public PopUpBase {
  public:
    static inline platform::Ref<Popup_HomeLevel> instance;

    bool isTaptostart = false;
    platform::Ref<platform::Button> btn_Calendalicon;
    std::string Spr_Calendarlc_finish = "calendar_finish";
    std::string Spr_Calendarlc_Unfinish = "calendar_unfinish";
    platform::Ref<platform::GameObject> Notification;
    platform::Ref<platform::Image> imgMoregames;

    void Awake() override;
    // Background music up to full volume and "Music_Bg", then the screen shows.
    void Open() override;
    // Background music down to 0.3, then the screen hides.
    void Close() override;
    void OnEnable() override;
    void OnDisable() override;
    // Once, when the screen first starts: the more-games icon starts rotating.
    void Start() override { OnRandomMoregames(); }

    void OnRandomMoregames();
    void _OnClickMoregames();

    // The tap: starts the referee's level clock. The tap control then closes the screen.
    void _OnclickTaptostart();

    // The calendar button's face: still, claimed face and no badge once today's gift is taken;
    // shaking with the badge while it waits.
    void ShowCalendarState();

  private:
    platform::TweenHandle calendarShake_;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_HomeLevel;
