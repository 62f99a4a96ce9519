/*
 * Checks the saved progress behind VariableSystem: the defaults, the key and kind of each value,
 * the limits of the counters, and the coin balance. Properties read and write PlayerPrefs
 * directly, so the tests go in through a property and look at the raw key, or the other way round.
 * The coin tests add a world and a Popup_Ingame display, because PlusCoin spreads a credit over
 * game time while that display is active and pays at once when it is not. The balance is kept as
 * text and handled as an unsigned 64-bit number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_Ingame.h"

using platform::LogCapture;
using platform::LogKind;
using platform::PlayerPrefs;

namespace {

class VariableSystemTest : public ::testing::Test {
  protected:
    // Closed before and after each test, so that values written by one do not show up as defaults
    // in another.
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(VariableSystemTest, AFreshInstallReadsTheStartingProgress) {
    EXPECT_EQ(VariableSystem::currentLevel(), 1);
    EXPECT_EQ(VariableSystem::currentCoin(), "0");
    EXPECT_EQ(VariableSystem::CoinWinreward(), 600);
    EXPECT_EQ(VariableSystem::index_Buy_Melee(), 200);
    EXPECT_EQ(VariableSystem::index_Buy_Range(), 200);
    EXPECT_EQ(VariableSystem::MeleeCharRemain(), 1);
    EXPECT_EQ(VariableSystem::RangeCharRemain(), 0);
    EXPECT_EQ(VariableSystem::IndexLevelHelp(), 1);
    EXPECT_EQ(VariableSystem::DayInDailyGift(), 1);
    EXPECT_TRUE(VariableSystem::isMusic());
    EXPECT_TRUE(VariableSystem::isVibration());
    EXPECT_FALSE(VariableSystem::isShowAds());
    EXPECT_EQ(VariableSystem::LastTimeLogin(), "");
    EXPECT_EQ(VariableSystem::keyOnlineRewardIndex(), 0.0f);
    std::string grid = VariableSystem::friendlyGridCharaterString();
    EXPECT_EQ(grid.size(), 100u);
    std::string twenty;
    // Twenty cells of five characters make the 100 checked above. The space follows the last cell
    // too.
    for (int i = 0; i < 20; ++i) twenty += "null ";
    EXPECT_EQ(grid, twenty);
    EXPECT_TRUE(PlayerPrefs::Current().Keys().empty());  // reading writes nothing
}

// The keys are the saved game's format: a misspelt one loses the player's progress.
TEST_F(VariableSystemTest, EveryPropertyWritesItsOwnKeyWithItsKind) {
    struct IntCase {
        // A reference, so that each row works on the real property.
        const PrefValue<int>& property;
        const char* key;
    };
    const IntCase ints[] = {
        {VariableSystem::currentLevel, "currentLevel"},
        {VariableSystem::CoinWinreward, "CoinWinreward"},
        {VariableSystem::valueCoinExtra, "valueCoinExtra"},
        {VariableSystem::index_Buy_Melee, "index_Buy_Melee"},
        {VariableSystem::index_Buy_Range, "index_Buy_Range"},
        {VariableSystem::MeleeCharRemain, "MeleeCharRemain"},
        {VariableSystem::RangeCharRemain, "RangeCharRemain"},
        {VariableSystem::Index_Lose, "Index_Lose"},
        {VariableSystem::currentTutorialStage, "current_tutorial_stage"},
        {VariableSystem::IndexLevelHelp, "IndexLevelHelp"},
        {VariableSystem::CountMatchShowAds, "CountMatchShowAds"},
        {VariableSystem::index_rate, "index_rate"},
        {VariableSystem::CountMatchShowPushs, "CountMatchShowPushs"},
        {VariableSystem::DayInDailyGift, "DayInDailyGift"},
        {VariableSystem::index_Key, "index_Key"},
    };
    // Goes both ways: a write through the property must appear under the key, and a write under
    // the key must be read by the property. Both 5 and 6 lie inside the limits of each counter
    // listed, including the seven-day gift calendar.
    for (const IntCase& c : ints) {
        c.property(5);
        // The fallback of -1 makes a missing or misspelt key fail instead of passing as a
        // plausible value.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 5) << c.key;
        PlayerPrefs::SetInt(c.key, 6);
        EXPECT_EQ(c.property(), 6) << c.key;
    }

    struct BoolCase {
        const PrefValue<bool>& property;
        const char* key;
    };
    const BoolCase bools[] = {
        {VariableSystem::isFirstStartMerge, "isFirstStartMerge"},
        {VariableSystem::isCheckFirstNewhero, "isCheckFirstNewhero"},
        {VariableSystem::isFirstCollecNewhero, "isFirstCollecNewhero"},
        {VariableSystem::isMusic, "isMusic"},
        {VariableSystem::isVibration, "isVibration"},
        {VariableSystem::isShowAds, "isShowAds"},
        {VariableSystem::isRewardFirstAds, "isRewardFirstAds"},
        {VariableSystem::isRate, "isRate"},
        {VariableSystem::isshowrate, "isshowrate"},
        {VariableSystem::_isShowFirst, "_isShowFirst"},
        {VariableSystem::isCheckClaimDaily, "isCheckClaimDaily"},
        {VariableSystem::isFirstOpenDaily, "isFirstOpenDaily"},
        {VariableSystem::isCheckIfTimePassMidnight, "isCheckIfTimePassMidnight"},
        {VariableSystem::isDoneRunTime, "isDoneRunTime"},
    };
    for (const BoolCase& c : bools) {
        c.property(true);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.key;
        c.property(false);
        // False has to be written as 0. If the key were merely removed, the fallback of -1 would
        // show it.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
        PlayerPrefs::SetInt(c.key, 2);  // only exactly 1 is true
        EXPECT_FALSE(c.property()) << c.key;
    }

    VariableSystem::keyOnlineRewardIndex(2.0f);
    VariableSystem::keyTimerOnlineReward(12.5f);
    // Both values are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(PlayerPrefs::GetFloat("keyOnlineRewardIndex"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("keyTimerOnlineReward"), 12.5f);
    VariableSystem::friendlyGridCharaterString("pm1 ");
    VariableSystem::LastTimeLogin("2024-01-01T00:00:00");
    VariableSystem::currentCoin("15");
    // This key is all lower case, unlike the property's name.
    EXPECT_EQ(PlayerPrefs::GetString("friendlygridcharaterstring"), "pm1 ");
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeLogin"), "2024-01-01T00:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("currentCoin"), "15");
}

TEST_F(VariableSystemTest, PropertiesReadThroughAndCombine) {
    auto level = VariableSystem::currentLevel;  // a handle, not a copy of the value
    PlayerPrefs::SetInt("currentLevel", 12);
    EXPECT_EQ(level(), 12);
    // Nothing is stored yet, so the first addition starts from the default: 600 + 3 * 400 = 1800.
    VariableSystem::CoinWinreward += 400;
    VariableSystem::CoinWinreward += 400;
    VariableSystem::CoinWinreward += 400;
    EXPECT_EQ(VariableSystem::CoinWinreward(), 1800);
    // Assignment writes the value and plain use as a bool reads it, the same as the call forms.
    VariableSystem::isMusic = false;
    EXPECT_FALSE(VariableSystem::isMusic);
}

// A stored counter at its limit, or outside what it can mean (a damaged or edited store): reads
// come back in range and growth stops at the top instead of wrapping negative.
TEST_F(VariableSystemTest, CountersStayInRangeAndSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        const PrefValue<int>& property;
        int stored;
        int add;
        int expected;
    };
    const Case cases[] = {
        {"a victory at the last level", VariableSystem::currentLevel, kMax, 1, kMax},
        {"the win reward grows at its top", VariableSystem::CoinWinreward, kMax - 100, 400, kMax},
        {"leftover melee soldiers pile up", VariableSystem::MeleeCharRemain, kMax - 1, 5, kMax},
        {"leftover ranged soldiers pile up", VariableSystem::RangeCharRemain, kMax, kMax, kMax},
        {"losses in a row", VariableSystem::Index_Lose, kMax, 1, kMax},
        {"matches counted for ads", VariableSystem::CountMatchShowAds, kMax, 1, kMax},
        {"level 0 reads as level 1", VariableSystem::currentLevel, 0, 0, 1},
        {"level -5 reads as level 1", VariableSystem::currentLevel, -5, 0, 1},
        {"a negative win reward reads as 0", VariableSystem::CoinWinreward, -7, 0, 0},
        {"a negative reward then grows", VariableSystem::CoinWinreward, std::numeric_limits<int>::min(), 400,
         400},
        {"taking below 0 stops at 0", VariableSystem::MeleeCharRemain, 3, -10, 0},
    };
    for (const Case& c : cases) {
        // Written under the raw key, so the out-of-range number really is in the store and not
        // corrected on its way in.
        PlayerPrefs::SetInt(c.property.key(), c.stored);
        // An add of 0 marks a case that only reads. Otherwise the addition starts from the
        // corrected value: the lowest int reads as 0, so adding 400 gives 400, and 3 - 10 stops at
        // 0.
        if (c.add) c.property += c.add;
        EXPECT_EQ(c.property(), c.expected) << c.what;
        if (c.add) {
            // After an addition the store itself has to hold the corrected number, not just the
            // value read back.
            EXPECT_EQ(PlayerPrefs::GetInt(c.property.key()), c.expected) << c.what;
        }
    }
}

TEST_F(VariableSystemTest, TheDailyGiftCalendarStartsOverAfterDaySeven) {
    struct Case {
        int written, read;
    };
    // Anything past seven goes back to day 1 and is not wrapped round: 9 reads as 1, not 2. Zero
    // is left as it is.
    for (Case c : {Case{8, 1}, Case{7, 7}, Case{0, 0}, Case{9, 1}, Case{3, 3}}) {
        VariableSystem::DayInDailyGift(c.written);
        EXPECT_EQ(VariableSystem::DayInDailyGift(), c.read) << c.written;
    }
}

// Adds a world whose clock the tests move and an active coin display, which PlusCoin needs to
// count up in steps.
class VariableSystemCoinTest : public VariableSystemTest {
  protected:
    void SetUp() override {
        // The base closes the preferences, and this override would skip that without the call.
        VariableSystemTest::SetUp();
        auto* go = platform::GameObject::Create("Popup_Ingame");
        coinText = go->AddComponent<platform::Text>();
        hud = go->AddComponent<Popup_Ingame>();
        // Connects the text that the display writes the balance to, so that tests can read it.
        hud->txt_value_Coin = coinText;
    }
    // Steps to `t` seconds of game time after the test began.
    void StepTo(double t) {
        while (world.time() + 1e-9 < t) world.Step(0.05);
    }
    platform::World world;
    platform::Text* coinText = nullptr;
    Popup_Ingame* hud = nullptr;
};

TEST_F(VariableSystemCoinTest, PlusCoinCreditsInThreeStepsHalfASecondApart) {
    struct Case {
        uint64_t coin;
        // Sampled halfway between the steps at 0.5, 1.0 and 1.5 seconds, so small errors in the
        // summed time cannot change which step was seen.
        std::vector<uint64_t> balances;  // at 0.25, 0.75, 1.25 and 1.75 s
    };
    // Each step pays a third, rounded down, and the last one pays what is left: 100 goes in as 33,
    // 33 and 34. With 2 coins the third is 0, so both arrive in the last step.
    const Case cases[] = {
        {100, {1000, 1033, 1066, 1100}},
        {600, {1000, 1200, 1400, 1600}},
        {2, {1000, 1000, 1000, 1002}},
        {0, {1000, 1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        // The balance is set anew but the world runs on, so times are measured from the start of
        // each case.
        VariableSystem::currentCoin("1000");
        double start = world.time();
        VariableSystem::PlusCoin(c.coin);
        for (size_t i = 0; i < c.balances.size(); ++i) {
            StepTo(start + 0.25 + 0.5 * static_cast<double>(i));
            EXPECT_EQ(VariableSystem::currentCoin(), std::to_string(c.balances[i]))
                << c.coin << " step " << i;
            // The first sample comes before any step, when the display need not show this case's
            // balance yet.
            if (i > 0) {
                EXPECT_EQ(coinText->text, Formatting_Number::prettyCurrency(c.balances[i]));
            }
        }
        StepTo(start + 2.25);
        // The running count is back at zero once the steps are over, so the next case starts from
        // nothing.
        EXPECT_EQ(Popup_Ingame::CountTxt(), 0.0f);
    }
}

TEST_F(VariableSystemCoinTest, CountUpKeepsWritesMadeBetweenItsSteps) {
    VariableSystem::currentCoin("0");
    VariableSystem::PlusCoin(300);
    StepTo(0.75);
    // One step of 300 / 3 = 100 has been paid by now.
    EXPECT_EQ(Popup_Ingame::CountTxt(), 100.0f);
    VariableSystem::MinusCoin(50);
    StepTo(1.75);
    // The purchase leaves 100 - 50 = 50, and the two remaining steps bring it to 250. Steps that
    // wrote back a total remembered from the start would end at 300 and undo the purchase.
    EXPECT_EQ(VariableSystem::currentCoin(), "250");
}

TEST_F(VariableSystemCoinTest, WithoutARunningDisplayCoinsAreCreditedAtOnce) {
    hud->gameObject().SetActive(false);
    VariableSystem::currentCoin("5");
    VariableSystem::PlusCoin(10);
    // Read without moving the clock: with the display inactive the whole amount is there when the
    // call returns.
    EXPECT_EQ(VariableSystem::currentCoin(), "15");
}

TEST_F(VariableSystemCoinTest, MinusCoinTakesTheAmountOffAndRefreshesAtOnce) {
    VariableSystem::currentCoin("1000");
    VariableSystem::MinusCoin(200);
    EXPECT_EQ(VariableSystem::currentCoin(), "800");
    EXPECT_EQ(coinText->text, "800");
    // Spending exactly the whole balance is allowed.
    VariableSystem::MinusCoin(800);
    EXPECT_EQ(VariableSystem::currentCoin(), "0");
}

TEST_F(VariableSystemCoinTest, ABalanceThatIsNotANumberIsLeftAloneAndReported) {
    // Among these are a trailing letter, a sign, a fraction and 2^64, which is one more than an
    // unsigned 64-bit number can hold.
    for (const char* bad : {"", "12a", "-5", "1.5", "18446744073709551616"}) {
        VariableSystem::currentCoin(bad);
        LogCapture log;
        VariableSystem::PlusCoin(100);
        VariableSystem::MinusCoin(1);
        // Two seconds cover all three steps of a credit, so a late write over the bad text would
        // be noticed.
        StepTo(world.time() + 2.0);
        EXPECT_EQ(VariableSystem::currentCoin(), bad);
        // One error from PlusCoin and one from MinusCoin.
        EXPECT_EQ(log.Count(LogKind::Error), 2) << '"' << bad << '"';
    }
}

TEST_F(VariableSystemCoinTest, SpendingMoreThanTheBalanceIsRefused) {
    VariableSystem::currentCoin("100");
    LogCapture log;
    VariableSystem::MinusCoin(101);
    // Going on with 100 - 101 in unsigned numbers would wrap round to an enormous balance.
    EXPECT_EQ(VariableSystem::currentCoin(), "100");
    EXPECT_EQ(log.Count(LogKind::Error), 1);
}

TEST_F(VariableSystemCoinTest, TheLargestBalanceStaysPut) {
    // This is 2^64 - 1, the highest balance. Adding 10 with wrap-around would leave the player
    // with 9 coins.
    VariableSystem::currentCoin("18446744073709551615");
    // With the display off the credit is applied at once, so no time has to pass before the check.
    hud->gameObject().SetActive(false);
    VariableSystem::PlusCoin(10);
    EXPECT_EQ(VariableSystem::currentCoin(), "18446744073709551615");
}

}  // namespace
