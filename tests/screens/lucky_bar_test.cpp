/*
 * Tests the swinging needles that choose a coin multiplier: the bars on the victory and defeat
 * screens and a separate wheel. A bar sweeps while its screen is open, turns its angle into a zone
 * and multiplier, and passes the result on to the screen's coin text. Some tests stop the needle
 * and set an angle to check the zone limits, while others step frame by frame and record how far
 * it swings. A reading outside the zones keeps the last multiplier, so the order of readings
 * matters throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/input/InputSystem.h"
#include "platform/math/Color.h"
#include "screens/Formatting_Number.h"
#include "screens/LuckyMultiplierBar.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_Victory.h"
#include "screens/UI_lucky_Lose.h"
#include "screens/UI_lucky_victory.h"
#include "screens/UI_rotation_luckywheel.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;
using screens_test::ScreenTest;

namespace {

class LuckyBarTest : public BattleScreensTest {
  protected:
    UI_lucky_victory& ShowVictoryBar() {
        ui().Open_Victory();
        return *Popup_Victory::instance->ui_lucky_victory;
    }
    // Stops the needle at `degrees` and reads it there.
    static void ReadAt(LuckyMultiplierBar& bar, float degrees) {
        // The sweep is stopped first, so that the angle set next is the one that is read.
        bar.CheckClick();
        bar.SetNeedleAngle(degrees);
        bar.checktextValueGem();
    }
};

TEST_F(LuckyBarTest, TheNeedleIsRoundedAwayFromZeroAndReadAgainstTheZoneTable) {
    UI_lucky_victory& bar = ShowVictoryBar();
    Popup_Victory& screen = *Popup_Victory::instance;
    struct Case {
        float degrees;
        std::optional<int> zone;  // nothing: outside every zone
        int multiplier;
    };
    // Angles are rounded away from zero before the lookup: 25.6 becomes 26 and falls in zone 1,
    // 26.3 becomes 27 and falls in zone 0, and -3.4 becomes -4 and falls in zone 4. 30.2 becomes
    // 31, which is already outside.
    const Case cases[] = {
        {26.3f, 0, 2},    {25.6f, 1, 3},   {-3.4f, 4, 4}, {0, 3, 5},      {30, 0, 2},       {30.2f, {}, 0},
        {26, 1, 3},       {15, 1, 3},      {14.2f, 1, 3}, {14, 2, 4},     {6, 2, 4},        {5.5f, 2, 4},
        {5, 3, 5},        {-3, 3, 5},      {-12, 4, 4},   {-12.5f, 5, 3}, {-24, 5, 3},      {-24.1f, 6, 2},
        {-31, 6, 2},      {-31.2f, {}, 0}, {40, {}, 0},   {-49, {}, 0},   {26.0001f, 0, 2}, {-3.0001f, 4, 4},
        {14.0002f, 1, 3},  // a hair past a whole degree is no noise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        ReadAt(bar, 0);  // a known zone first (x5), to see what an outside reading keeps
        ReadAt(bar, c.degrees);
        // An outside angle leaves the reading at 0 degrees in force, which is zone 3 with
        // multiplier 5.
        int expected = c.zone ? c.multiplier : 5;
        EXPECT_EQ(bar.value, expected);
        EXPECT_EQ(bar.value_test, expected);
        EXPECT_EQ(bar.index_lucky, c.zone.value_or(3));
        // The win is worth 600 coins here, so zone 4 with its multiplier 4 offers 2400.
        EXPECT_EQ(screen.Value_test, 600 * expected);
        EXPECT_EQ(Widget<Text>("Canvas/Popup_Victory/btn_accept/txt_Coin_btnAccept").text,
                  "+ " + Formatting_Number::prettyCurrency(static_cast<uint64_t>(600 * expected)));
    }
}

TEST_F(LuckyBarTest, OnlyTheLabelOfTheZoneUnderTheNeedleIsLit) {
    UI_lucky_victory& bar = ShowVictoryBar();
    // -20 comes twice in a row to check that reading the same zone again does not switch its label
    // off.
    for (float degrees : {10.f, -20.f, -20.f, 28.f}) {
        ReadAt(bar, degrees);
        for (int i = 0; i < LuckyMultiplierBar::kZoneCount; ++i)
            EXPECT_EQ(bar.Lst_txt_lucky[static_cast<size_t>(i)]->color,
                      i == bar.index_lucky ? LuckyMultiplierBar::kLit : LuckyMultiplierBar::kUnlit)
                << degrees << " label " << i;
    }
}

TEST_F(LuckyBarTest, TheNeedleSweepsFrom30ToMinus31AndBackAndIsReadFromTheStart) {
    UI_lucky_victory& bar = ShowVictoryBar();
    EXPECT_EQ(bar.value, 2) << "read as soon as the screen shows";
    EXPECT_NEAR(bar.NeedleAngle(), 30, 1e-3);
    // Both start beyond the sweep on the wrong side, so the first frame replaces them.
    float lowest = 90, highest = -90;
    for (int frame = 1; frame <= 80; ++frame) {
        Step();
        lowest = std::min(lowest, bar.NeedleAngle());
        highest = std::max(highest, bar.NeedleAngle());
        // 2 is the smallest multiplier. A lower value would mean a frame in which the needle had
        // not been read.
        ASSERT_GE(bar.value, 2) << "frame " << frame;
        if (frame == 40) {
            EXPECT_NEAR(bar.NeedleAngle(), -31, 0.01) << "the far end after 0.8 s";
        }
    }
    EXPECT_NEAR(lowest, -31, 0.01);
    EXPECT_NEAR(highest, 30, 0.01);
    EXPECT_NEAR(bar.NeedleAngle(), 30, 0.01) << "back after 1.6 s";

    bar.CheckClick();
    float stopped = bar.NeedleAngle();
    Step(5);
    EXPECT_EQ(bar.NeedleAngle(), stopped) << "a stopped needle stands still";

    // Closing puts the needle at rest and clears the flag, so the next showing does not start from
    // the stopped angle.
    ui().Close_Victory();
    EXPECT_NEAR(bar.NeedleAngle(), LuckyMultiplierBar::kRestAngle, 1e-3);
    EXPECT_FALSE(bar.ischeckClicker);
}

TEST_F(LuckyBarTest, AfterAFailedAdTheDefeatNeedleSweepsWiderAndKeepsTheLastZoneItCrossed) {
    SX_Interface::SetRewardStandIn("refuse");
    referee->Maxhealt_lose_Enemy = 4000;
    referee->CurMaxHealth_Enemy = 1000;
    ui().Open_LoseMerge();
    UI_lucky_Lose& bar = *Popup_LoseMerge::instance->ui_lucky_lose;
    ASSERT_EQ(Click("Canvas/Popup_LoseMerge/btn_accept"), Ui::ClickResult::Pressed);
    int promised = bar.value;
    // On the bars this flag is true while the needle sweeps, so false means that the click has
    // stopped it.
    EXPECT_FALSE(bar.ischeckClicker);
    // The frame limit keeps the test from hanging if the ad never answers; the assertion after the
    // loop catches that case.
    for (int frame = 0; frame < 40 && !bar.ischeckClicker; ++frame) Step();  // the ad closes unearned
    ASSERT_TRUE(bar.ischeckClicker);
    EXPECT_GT(bar.NeedleAngle(), 40) << "restarted from 49 degrees";
    EXPECT_EQ(bar.value, promised) << "beyond the zones the multiplier stays";

    float lowest = 90;
    bool rising = false;
    // Steps down to the low end and up again until the needle passes 39 degrees. On the way up it
    // crosses zone 0 last and then leaves the zones, so the multiplier 2 stays.
    for (int frame = 0; frame < 100 && !(rising && bar.NeedleAngle() >= 39); ++frame) {
        float before = bar.NeedleAngle();
        Step();
        lowest = std::min(lowest, bar.NeedleAngle());
        rising = bar.NeedleAngle() > before;
    }
    ASSERT_TRUE(rising);
    EXPECT_NEAR(lowest, -UI_lucky_Lose::kWideAngle, 0.5);
    bar.CheckClick();
    EXPECT_GE(bar.NeedleAngle(), 39);
    EXPECT_EQ(bar.value, 2) << "zone 0 was the last one crossed";

    SX_Interface::SetRewardStandIn("grant");
    uint64_t before = Balance();
    ASSERT_EQ(Click("Canvas/Popup_LoseMerge/btn_accept"), Ui::ClickResult::Pressed);
    // Covers both the ad and the time in which the coins are counted in.
    StepSeconds(2.2);
    EXPECT_EQ(Balance(), before + 900);
}

class LuckyWheelTest : public ScreenTest {};

TEST_F(LuckyWheelTest, TheNeedleSwingsBetweenItsLimitsUntilATapReadsIt) {
    GameObject* go = Ui::CreateObject("Wheel");
    auto* wheel = go->AddComponent<UI_rotation_luckywheel>();
    wheel->min = -40;
    wheel->max = 40;
    wheel->speed = 100;
    wheel->rec = Ui::CreateObject("rec", go)->GetComponent<RectTransform>();
    float lowest = 90, highest = -90;
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        lowest = std::min(lowest, wheel->NeedleAngle());
        highest = std::max(highest, wheel->NeedleAngle());
    }
    // The needle moves in whole frame steps and is seen once per frame, so the extremes may miss
    // the limits by about one step.
    EXPECT_NEAR(lowest, -40, 2.5);
    EXPECT_NEAR(highest, 40, 2.5);

    world.input().Press({360, 640});
    Step();
    world.input().Release({360, 640});
    // The opposite sense from the bars' flag: here true means that the needle has been stopped.
    EXPECT_TRUE(wheel->ischeckclick);
    float stopped = wheel->NeedleAngle();
    Step(5);
    EXPECT_EQ(wheel->NeedleAngle(), stopped);

    struct Case {
        float angle;
        int value;
    };
    // The wheel compares the angle without rounding: 7 still gives 2 and 6.9 gives 5, while -33
    // gives 5 and -33.1 gives 3.
    for (const Case& c : {Case{7, 2}, Case{6.9f, 5}, Case{-33, 5}, Case{-33.1f, 3}}) {
        wheel->angle = c.angle;
        wheel->bonus_spin();
        EXPECT_EQ(wheel->value, c.value) << c.angle;
    }
    go->SetActive(false);
    EXPECT_NEAR(wheel->NeedleAngle(), UI_rotation_luckywheel::kRestAngle, 1e-3);
}

}  // namespace
