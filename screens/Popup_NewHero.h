#pragma once
// The new-hero screen over the grid; its hero card is DoTween_Popup, which the merge fills. The
// very first new hero is collected for free and pays nothing; every later one offers
// 5 x CoinWinreward coins for a rewarded ad, credited once per showing, after which the screen
// closes 2 s later. A declined ad leaves the screen up. Modal while up.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_NewHero : public PopUpBase {
  public:
    static inline platform::Ref<Popup_NewHero> instance;

    static constexpr float kClosingSeconds = 2.f;

    uint64_t Value_Coin_Reward = 0;
    platform::Ref<platform::GameObject> Spawn_Coin_Pos;
    platform::Ref<platform::Button> btn_Collect;
    platform::Ref<platform::Button> btn_close;
    platform::Ref<platform::Text> txt_Coin_btnCollec;
    // The plain collect label, and what shows instead when the reward needs an ad.
    platform::Ref<platform::GameObject> Txt_Collect;
    platform::Ref<platform::GameObject> img_Ads;
    platform::Ref<platform::GameObject> img_Coin;
    platform::Ref<platform::GameObject> txt_Free;
    // The screen is up; the support flyers ignore taps meanwhile.
    bool isNewhero = false;
    // A rewarded ad has been asked for and has not answered yet.
    bool isAdPending = false;

    void Awake() override;
    // The first new hero counts as collected once its screen is dismissed.
    void Close() override;
    void OnEnable() override;
    void OnDisable() override;

    void _onclickBtnCollect();
    void CallBack(bool istrue);
    bool Credited() const { return credited_; }

  private:
    void SetButtons(bool on);
    platform::Coroutine CloseLater();

    bool credited_ = false;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_NewHero;
