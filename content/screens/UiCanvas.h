#pragma once
// The screen canvas of the main scene: UiManager on the root "Canvas" and every screen as a hidden
// child named after its class, with the widgets the bot and tests press by path:
//
//   Canvas/AlertFilter                                   red flash (first child: HideAllUI keeps it)
//   Canvas/Popup_HomeLevel/btn_TapToStart                whole-screen tap that starts the run
//   Canvas/Popup_HomeLevel/btn_Calendalicon              opens the daily gift
//   Canvas/Popup_Ingame/btn_Setting                      opens the settings screen
//   Canvas/Popup_Ingame/imgRound/txt_value_Coin          coin counter (StoreCoin on imgRound)
//   Canvas/Popup_Ingame/txt_Level                        level line
//   Canvas/Popup_NewHero/btn_close                       sends the hero card away
//   Canvas/Popup_NewHero/btn_Collect                     takes the new hero's coins
//   Canvas/<screen>/btn_Close                            closes Popup_CardScreen, Popup_Reinforcements,
//                                                        Popup_ExtraCoin, Popup_Setting, PopupPushGame,
//                                                        DailyGift
//   Canvas/PopupNoInternet/btn_Accept                    checks the network again (last child: on top)
//
// The remaining screens (Popup_HomeStartMerge, Popup_BonusLevel, Popup_Victory, Popup_LoseMerge,
// Popup_LoseRun, Popup_RateUs, PopupMrec) and the interstitial cover LoadingInterAds are there
// without controls of their own. UiManager opens the home screen, the in-game display and the
// no-network notice when it starts.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {
class UiManager;
class Popup_HomeLevel;
class Popup_Ingame;
class PopupNoInternet;
class Popup_HomeStartMerge;
class Popup_CardScreen;
class DoTween_Popup;
}  // namespace Quarrytide::Ui_Manager
namespace EndlessRun::UiManager {
class StoreCoin;
}
class Music;
class Vibrationsoft;

namespace content {

struct UiCanvas {
    platform::GameObject* canvas = nullptr;
    Quarrytide::Ui_Manager::UiManager* ui = nullptr;
    Quarrytide::Ui_Manager::Popup_HomeLevel* home = nullptr;
    Quarrytide::Ui_Manager::Popup_Ingame* ingame = nullptr;
    Quarrytide::Ui_Manager::PopupNoInternet* internet = nullptr;
    Quarrytide::Ui_Manager::Popup_HomeStartMerge* preBattle = nullptr;
    // Its cards come with the roster (BuildHeroCardWidgets).
    Quarrytide::Ui_Manager::Popup_CardScreen* cards = nullptr;
    Quarrytide::Ui_Manager::DoTween_Popup* heroCard = nullptr;
    EndlessRun::UiManager::StoreCoin* storeCoin = nullptr;
};

UiCanvas BuildUiCanvas(platform::GameObject* parent = nullptr);

struct SoundServices {
    Music* music = nullptr;
    Vibrationsoft* vibration = nullptr;
};

// Music (with its three sources) and Vibrationsoft, each on its own object.
SoundServices BuildSoundServices(platform::GameObject* parent = nullptr);

}  // namespace content
