// The thank-you overlays of the daily gift and the online reward, as the main scene builds them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/SX_Interface.h"
#include "content/screens/HomeServicesScreens.h"
#include "content/screens/RewardTables.h"
#include "content/screens/UiCanvas.h"
#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "screens/DailyGift.h"
#include "screens/EffectThank.h"
#include "screens/Formatting_Number.h"
#include "screens/OnclickFinish.h"
#include "screens/TimerOnlineReward.h"
#include "screens/UiManager.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using namespace std::chrono_literals;
using screens_test::ScreenTest;

namespace {

// Builds the home services from hand-written reward tables, so the expected payments follow from
// numbers in this class: the first gift pays 1500 and the third online box multiplies by 3.
class ThanksOverlaysTest : public ScreenTest {
  protected:
    // The clock is set to noon with no local offset before anything is built, so the calendar does
    // not depend on the machine's date or time zone.
    void SetUp() override {
        ScreenTest::SetUp();
        Device::SetLocalOffset(0min);
        Device::SetUtcNow(std::chrono::sys_days{2024y / std::chrono::May / 10} + 12h);
        GameObject::Create("Services")->AddComponent<SX_Interface>();
        content::BuildSoundServices();
        canvas = content::BuildUiCanvas();
        content::RewardTables tables;
        tables.giftValue = {1500, 200, 250, 400, 500, 600, 700};
        tables.timerTarget = {300, 300, 300, 300, 300};
        tables.lst_ValueXCoin = {1, 2, 3, 4, 5};
        services = content::BuildHomeServices(canvas, tables);
        Step(2);
    }
    // The device is reset first because the base class then sets the network state on it, and that
    // value has to be the one that stays.
    void TearDown() override {
        Device::Reset();
        ScreenTest::TearDown();
    }
    // A balance without a value counts as 0, so the differences taken below stay plain numbers.
    static uint64_t Balance() { return VariableSystem::CoinBalance().value_or(0); }
    // False for a hidden object and also for a path that finds nothing. A negative check therefore
    // means more when the same path has been seen shown earlier in the test.
    static bool Shown(const std::string& path) {
        GameObject* go = Ui::Find(path);
        return go && Ui::IsShown(*go);
    }

    content::UiCanvas canvas;
    content::HomeServices services;
};

TEST_F(ThanksOverlaysTest, TheDailyGiftsThanksShowTheAmountAndATapClosesTheGiftTwoSecondsLater) {
    canvas.ui->Popup_Daily->Open();
    StepSeconds(2.1);
    DailyGift& gift = *DailyGift::instance;
    // Read after the opening and before the claim, so the difference at the end holds just what
    // the claim paid.
    const uint64_t before = Balance();
    ASSERT_TRUE(gift.btn_Claim->Press());
    ASSERT_TRUE(Shown("Canvas/DailyGift/img_Thank"));
    EXPECT_EQ(Ui::Find<Text>("Canvas/DailyGift/img_Thank/txt_valueCoin")->text, Formatting_Number::prettyCurrency(1500));
    EXPECT_TRUE(Shown("Canvas/PopupMrec"));

    ASSERT_EQ(Ui::TryClick("Canvas/DailyGift/img_Thank"), Ui::ClickResult::Pressed);
    ASSERT_EQ(Ui::TryClick("Canvas/DailyGift/img_Thank"), Ui::ClickResult::Pressed);  // a second tap adds nothing
    // The waits of 1.9 and 0.2 seconds bracket the two-second delay: the gift is still open before
    // it and closed after it, together with the ad panel.
    StepSeconds(1.9);
    EXPECT_TRUE(Shown("Canvas/DailyGift"));
    StepSeconds(0.2);
    EXPECT_FALSE(Shown("Canvas/DailyGift"));
    EXPECT_FALSE(Shown("Canvas/PopupMrec"));
    // Waits once more before comparing, so that a late second payment would be caught too.
    StepSeconds(2);
    EXPECT_EQ(Balance() - before, 1500u) << "the overlay shows the amount; the gift paid it once";

    // The next opening starts on the calendar, not on the old thanks.
    gift.Open();
    Step();
    EXPECT_FALSE(Shown("Canvas/DailyGift/img_Thank"));
}

TEST_F(ThanksOverlaysTest, TheOnlineRewardsThanksShowTheAmountOverTheMrecUntilTapped) {
    TimerOnlineReward& timer = *services.onlineReward;
    // The reward is this base times the multiplier of the box: index 3 picks the third entry of
    // the table, 3, and 3 x 600 gives the 1800 expected below.
    VariableSystem::CoinWinreward(600);
    VariableSystem::keyOnlineRewardIndex(3);  // box three just tapped: 3 x 600
    const uint64_t before = Balance();
    timer._OnclickOnlineRewardNomral();
    // Called in the same frame as the first, before the world can step, which is the hardest case
    // for paying just once.
    timer._OnclickOnlineRewardNomral();  // a second tap pays nothing
    Step();
    ASSERT_TRUE(Shown("Canvas/Popup_HomeLevel/OnlineFinish"));
    EXPECT_EQ(Ui::Find<Text>("Canvas/Popup_HomeLevel/OnlineFinish/txt_valueCoin")->text,
              Formatting_Number::prettyCurrency(1800));
    EXPECT_TRUE(Shown("Canvas/PopupMrec"));
    // Unlike the daily gift, this overlay closes at the tap, so a single step is enough before
    // checking that it and the ad panel are gone.
    ASSERT_EQ(Ui::TryClick("Canvas/Popup_HomeLevel/OnlineFinish"), Ui::ClickResult::Pressed);
    Step();
    EXPECT_FALSE(Shown("Canvas/Popup_HomeLevel/OnlineFinish"));
    EXPECT_FALSE(Shown("Canvas/PopupMrec"));
    StepSeconds(2);
    EXPECT_EQ(Balance() - before, 1800u);
}

}  // namespace
