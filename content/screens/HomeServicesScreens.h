#pragma once
// The widgets of the home-screen services, added to the canvas BuildUiCanvas made:
//
//   Canvas/DailyGift/Panel/Day1 .. Day7                  calendar cells (GifDisplayInfor)
//   Canvas/DailyGift/Panel/btn_Claim                     plain claim (shows 2 s after opening)
//   Canvas/DailyGift/Panel/btn_ClaimX5                   five-fold claim with a rewarded ad
//   Canvas/DailyGift/img_Thank                           thank-you overlay (EffectThank); a tap closes the gift 2 s later
//   Canvas/Popup_HomeLevel/btn_OnlineReward              the online-reward box (txtTimer below it)
//   Canvas/Popup_HomeLevel/OnlineClicking/btn_ClaimNormal, btn_ClaimX3, btn_Close
//   Canvas/Popup_HomeLevel/OnlineFinish                  thank-you overlay (OnclickFinish); a tap hides it
//   Canvas/Popup_Setting/Panel/switch_Music, switch_Vibration      on/off switches
//   Canvas/Popup_Setting/Panel/Dropdown                  language selector (LANGUAE); it rewrites the
//                                                        hero cards, so they are built first
//   Canvas/Popup_Setting/Panel/Graphics/btn_Low, btn_High          quality (GraphicsSetting)
//   Canvas/Popup_Setting/Panel/btn_RateUs                opens the store's review flow
//
// The online reward's component lives on the root object "TimerOnlineReward"; SettingManager on
// "Canvas/SettingManager".
#include "content/screens/RewardTables.h"
#include "content/screens/UiCanvas.h"

class TimerOnlineReward;
class SettingManager;

namespace content {

struct HomeServices {
    TimerOnlineReward* onlineReward = nullptr;
    SettingManager* settings = nullptr;
};

HomeServices BuildHomeServices(const UiCanvas& canvas, const RewardTables& rewards);

}  // namespace content
