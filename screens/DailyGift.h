#pragma once
// The seven-day daily-gift calendar. The calendar moves one day per claim, not per elapsed day, so
// a missed day is never lost; after the seventh claim it starts again at day 1.
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "screens/GifDisplayInfor.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class DailyGift : public PopUpBase {
  public:
    static inline platform::Ref<DailyGift> instance;

    // Seconds before the plain claim button shows after the popup opens.
    static constexpr float kClaimButtonDelay = 2;
    static constexpr int kFiveFold = 5;

    std::vector<platform::Ref<GifDisplayInfor>> gifts;
    std::vector<int> giftValue;
    platform::Ref<platform::Button> btn_Claim;
    platform::Ref<platform::Button> btn_ClaimX5;
    platform::Ref<platform::GameObject> img_Thank;
    uint64_t Valuecoin = 0;

    void Awake() override;
    void OnEnable() override;

    void ShowDailyGift(bool isShowByButtonClaim);
    void ClaimNormalButton();
    void _Onlick_ClaimX5();
    void CallBackClaimX5(bool istrue);

  private:
    // Today's amount, or nothing (logged) when the calendar has no value for the stored day.
    bool TodaysValue(uint64_t& out) const;
    void MarkCalendarClaimed();
    void SetClaimButtonsInteractable(bool on);
    platform::Coroutine ShowClaimButtonLater();
    platform::Coroutine ShowThanks();
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::DailyGift;
