#pragma once
// The scene-wide screen switcher: one Open_/Close_ pair per screen, the flags through which
// gameplay learns that a modal screen is up (isUI) or that the auto battle runs (isAutoBattle),
// and the red alert overlay the runner flashes when the crowd loses a member.
//
// Every screen is reached through its PopUpBase, so a screen only needs its reference set to
// plug in. isUI belongs to no one: it is what the screen shown or hidden last wrote. Each
// operation also records its name in `calls`.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class DoTween_Popup;

class UiManager : public platform::Component {
  public:
    static inline platform::Ref<UiManager> instance;

    // Canvas children pushed off screen by HideAllUI move this far up.
    static constexpr float kHideOffset = 8000;

    bool isUI = false;
    bool isAutoBattle = false;
    bool isHideUI = false;
    // Scene start opens the home screen, the in-game display and the no-network notice. Off for
    // scenes that open their screens themselves.
    bool openScreensOnStart = false;
    platform::Ref<platform::GameObject> canvas;

    platform::Ref<PopUpBase> Popup_homestartlevel;
    platform::Ref<PopUpBase> Popup_homestartmerge;
    platform::Ref<PopUpBase> Popup_bonuslevel;
    platform::Ref<PopUpBase> Popup_cardscreen;
    platform::Ref<PopUpBase> Popup_extracoin;
    platform::Ref<PopUpBase> Popup_loserun;
    platform::Ref<PopUpBase> Popup_losemerge;
    platform::Ref<PopUpBase> Popup_newhero;
    platform::Ref<DoTween_Popup> dotween_popup;
    platform::Ref<PopUpBase> Popup_reinforcements;
    platform::Ref<PopUpBase> Popup_victory;
    platform::Ref<PopUpBase> Popup_setting;
    platform::Ref<PopUpBase> Popup_ingame;
    platform::Ref<PopUpBase> Popup_internet;
    platform::Ref<PopUpBase> Popup_pushgame;
    platform::Ref<PopUpBase> Popup_rate;
    platform::Ref<PopUpBase> Popup_Daily;
    platform::Ref<PopUpBase> Popup_Mrec;
    platform::Ref<platform::GameObject> AlertFilter;

    // Names of the latest operations called, oldest first; the newest platform::kHistoryLength only.
    std::vector<std::string> calls;

    void Awake() override;
    void Start() override;

    void Open_HomeStartLevel();
    void Close_HomeStartLevel();
    void Open_Ingame();
    void Close_Ingame();
    void Open_HomeStartMerge();
    void Close_HomeStartMerge();
    void Open_Victory();
    void Close_Victory();
    void Open_LoseMerge();
    void Close_LoseMerge();
    void Open_LoseRun();
    void Close_LoseRun();
    void Open_Reinforcements();
    void Close_Reinforcements();
    void Open_NewHerro();
    // Sends the hero card flying; the new-hero screen hides when the flight ends.
    void Close_NewHero();
    void Open_CardScreen();
    void Close_CardScreen();
    void Open_ExtraCoin();
    void Close_ExtraCoin();
    void Open_BonusLevel();
    void Close_BonusLevel();
    void Open_Setting();
    void Close_Setting();
    // Opens the daily gift whatever the day.
    void Open_FirstDailygift();
    // Opens the daily gift on a new day from level 3 on (clearing the day's claim), or on the
    // same day from level 4 on while today's gift is unclaimed.
    void Open_Dailygift();
    void Close_Dailygift();
    void Open_PopupInternet();
    void Close_PopupInternet();
    void Open_PopPushGame();
    void Close_PopPushGame();
    void Open_PopupRate();
    void Close_PopupRate();
    void Open_Mrec();
    void Close_Mrec();

    // Push every canvas child but the first and the last off screen, and back.
    void HideAllUI();
    void ShowAllUI();

    // Sets or clears isUI when there is a screen manager.
    static void SetIsUI(bool on);

    bool WasCalled(std::string_view name) const;

  private:
    void Show(const char* name, const platform::Ref<PopUpBase>& popup);
    void Hide(const char* name, const platform::Ref<PopUpBase>& popup);
    void ShiftCanvasChildren(float dy);
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::UiManager;
