// Minimal: the owning area completes this.
#pragma once
// The scene-wide screen switcher: one Open_/Close_ pair per screen, and the flags through which
// gameplay learns that a modal screen is up or that the auto battle runs.
//
// Minimal form: the screens are plain PopUpBase references until their own classes exist. Each
// operation records its name in `calls`, shows or hides the screen when one is set, and applies
// the screen's effect on `isUI` (and the home screen's on `isAutoBattle`) itself.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class UiManager : public platform::Component {
  public:
    static inline platform::Ref<UiManager> instance;

    bool isUI = false;
    bool isAutoBattle = false;
    bool isHideUI = false;
    platform::Ref<platform::GameObject> canvas;

    platform::Ref<PopUpBase> Popup_homestartlevel;
    platform::Ref<PopUpBase> Popup_homestartmerge;
    platform::Ref<PopUpBase> Popup_bonuslevel;
    platform::Ref<PopUpBase> Popup_cardscreen;
    platform::Ref<PopUpBase> Popup_extracoin;
    platform::Ref<PopUpBase> Popup_loserun;
    platform::Ref<PopUpBase> Popup_losemerge;
    platform::Ref<PopUpBase> Popup_newhero;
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

    // Names of the operations called so far, oldest first.
    std::vector<std::string> calls;

    void Awake() override { instance = this; }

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
    void Close_NewHero();
    void Open_CardScreen();
    void Close_CardScreen();
    void Open_ExtraCoin();
    void Close_ExtraCoin();
    void Open_BonusLevel();
    void Close_BonusLevel();
    void Open_Setting();
    void Close_Setting();
    void Open_FirstDailygift();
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

    bool WasCalled(std::string_view name) const;

  private:
    enum class Modal { Keep, Set, Clear };
    void Show(const char* name, const platform::Ref<PopUpBase>& popup, Modal onShow);
    void Hide(const char* name, const platform::Ref<PopUpBase>& popup, Modal onHide);
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::UiManager;
