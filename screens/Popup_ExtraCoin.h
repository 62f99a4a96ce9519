#pragma once
// The extra-coin offer the support plane opens: the plane's amount (valueCoinExtra) for a rewarded
// ad. The amount is credited once per showing, however often or late the ad answers; an answer
// that arrives after the offer closed pays nothing. A declined ad leaves the offer open.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_ExtraCoin : public PopUpBase {
  public:
    static inline platform::Ref<Popup_ExtraCoin> instance;

    static constexpr float kClosingSeconds = 2.f;

    platform::Ref<platform::Text> txt_value_coin;
    // The amount offered, copied from valueCoinExtra when the offer shows.
    int value_coin = 0;
    platform::Ref<platform::Button> btn_Claim;
    platform::Ref<platform::Button> btn_Close;
    // A rewarded ad has been asked for and has not answered yet.
    bool isAdPending = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void _Onclick_Accept();
    void Callback(bool istrue);
    // The coins have been credited on this showing.
    bool Credited() const { return credited_; }

  private:
    void SetButtons(bool on);
    platform::Coroutine CloseLater();

    bool credited_ = false;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_ExtraCoin;
