#pragma once
// The merge-defeat screen. It pays the share of the enemy side's health the player destroyed,
// applied to what a victory would have paid (CoinWinreward), rounded half to even; a rewarded ad
// multiplies it by the zone under the needle, and the no-thanks button, shown after 2 s, takes
// the plain amount. Either way the coins are credited once and the same level starts again 2 s
// later. Index_Lose counts the defeats in a row.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"
#include "screens/UI_lucky_Lose.h"

namespace Quarrytide::Ui_Manager {

class Popup_LoseMerge : public PopUpBase {
  public:
    static inline platform::Ref<Popup_LoseMerge> instance;

    static constexpr float kNoThanksDelay = 2.f;
    static constexpr float kClosingSeconds = 2.f;
    static constexpr float kInterstitialDelay = 0.1f;
    // A defeat screen that closes with more defeats in a row than this starts the count over.
    static constexpr int kMaxLosesKept = 3;

    float Value_Coin_lose = 0;
    // What the accept button promises: the whole reward times the zone under the needle.
    int Value_test = 0;
    platform::Ref<platform::Text> txt_Value_Coin;
    platform::Ref<platform::Button> btn_accept;
    platform::Ref<platform::Text> txt_Coin_btnAccept;
    platform::Ref<platform::Button> btn_nothank;
    platform::Ref<UI_lucky_Lose> ui_lucky_lose;
    platform::Ref<platform::GameObject> Spawn_Coin_Pos;
    // Enemy health destroyed in the fight, and that as a share of the enemy side's starting total.
    float Health_Lost_Enemy = 0;
    float Percent_health = 0;

    void Awake() override;
    // The background music pauses, then the screen shows.
    void Open() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stops the needle and asks for a rewarded ad (granted at once with the debug switch on).
    void _Onclick_btn_Accept();
    // The ad's answer: earned pays the multiplied reward; not earned sets the needle going again,
    // over a wider arc.
    void CallBack(bool istrue);
    // Pays the plain reward.
    void _onclick_Nothank();
    void checkCoinbtnAccept();

    // The whole part of Value_Coin_lose, kept within int.
    int WholeReward() const;

  private:
    platform::Coroutine ShowNoThanksLater();
    platform::Coroutine HideNoThanksNextFrame();
    platform::Coroutine Closing();
    void SetNoThanksShown(bool shown);
    void SetAcceptInteractable(bool on);

    // Coins have been credited on this showing; every later path is shut.
    bool credited_ = false;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_LoseMerge;
