#pragma once
// The victory screen. Showing it advances the level at once (a game closed here resumes at the
// next level) and offers CoinWinreward; the multiplier bar's needle picks how much a rewarded ad
// multiplies it, and the no-thanks button, shown after a second, takes the plain amount. Either
// way the coins are credited once, a coin burst flies and the next round starts 2 s later.
// Hiding the screen raises the next victory's reward by 400.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"
#include "screens/UI_lucky_victory.h"

namespace Quarrytide::Ui_Manager {

class Popup_Victory : public PopUpBase {
  public:
    static inline platform::Ref<Popup_Victory> instance;

    static constexpr float kNoThanksDelay = 1.f;
    static constexpr float kClosingSeconds = 2.f;
    static constexpr float kInterstitialDelay = 0.1f;
    static constexpr int kRewardGrowth = 400;

    int Value_Coin_Reward = 0;
    // What the accept button promises: the reward times the zone under the needle.
    int Value_test = 0;
    platform::Ref<platform::Text> txt_Value_Coin;
    platform::Ref<platform::Button> btn_accept;
    platform::Ref<platform::Text> txt_Coin_btnAccept;
    platform::Ref<platform::Button> btn_nothank;
    platform::Ref<UI_lucky_victory> ui_lucky_victory;
    platform::Ref<platform::GameObject> Spawn_Coin_Pos;

    void Awake() override;
    // The background music pauses, then the screen shows.
    void Open() override;
    // The referee's fight flags clear and the effects play at full volume, then the screen hides.
    void Close() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stops the needle and asks for a rewarded ad (granted at once with the debug switch on).
    void _Onclick_btn_Accept();
    // The ad's answer: earned pays the multiplied reward; not earned sets the needle going again.
    void CallBack(bool istrue);
    // Pays the plain reward.
    void _onclick_Nothank();
    void checkCoinbtnAccept();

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

using Quarrytide::Ui_Manager::Popup_Victory;
