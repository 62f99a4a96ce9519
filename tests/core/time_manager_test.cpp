/*
 * Checks how TimeManager decides that a new day has begun, on a device clock that the tests set
 * and move by hand. CheckIfTimePassMidnight compares the stored last login with the local time,
 * sets or clears the new-day flag, and on a new day also clears the daily claim. Its return value
 * tells whether the stored time could be read, not whether the day changed. Each test starts at
 * 23:59 local time on 9 March 2024, so two minutes are enough to cross midnight.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

using platform::Device;
using platform::LogCapture;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

class TimeManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::PlayerPrefs::Close();
        // Two hours east of UTC, so the local and the UTC date differ late in the evening.
        Device::SetLocalOffset(120min);
        // The offset has to be set first, because SetLocal subtracts it: 23:59 local becomes 21:59
        // UTC.
        SetLocal(2024y / March / 9, 23h + 59min);
        manager = platform::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    }
    void TearDown() override {
        platform::PlayerPrefs::Close();
        // The device clock and offset are static state, so they are put back for the tests that
        // follow.
        Device::Reset();
    }
    static void SetLocal(year_month_day date, minutes timeOfDay) {
        Device::SetUtcNow(sys_days{date} + timeOfDay - Device::LocalOffset());
    }
    platform::World world;
    TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, RegistersAsTheSharedInstance) {
    EXPECT_EQ(TimeManager::Instance.Get(), manager);
}

TEST_F(TimeManagerTest, TheSameDayClearsTheNewDayFlagAndKeepsTheClaim) {
    VariableSystem::isCheckClaimDaily(true);
    // Starts out true so that the false below can only come from the check.
    VariableSystem::isCheckIfTimePassMidnight(true);
    LogCapture log;
    EXPECT_TRUE(manager->CheckIfTimePassMidnight());  // first check: stores now, then compares with it
    EXPECT_TRUE(log.Contains("Still in same day"));
    EXPECT_EQ(VariableSystem::LastTimeLogin(), "2024-03-09T23:59:00");
    EXPECT_FALSE(VariableSystem::isCheckIfTimePassMidnight());
    EXPECT_TRUE(VariableSystem::isCheckClaimDaily());
}

TEST_F(TimeManagerTest, TheFirstCheckAfterLocalMidnightStartsANewDay) {
    manager->CheckIfTimePassMidnight();
    // Set after the first check, so it is the day change that clears it.
    VariableSystem::isCheckClaimDaily(true);
    Device::AdvanceClock(2min);  // 00:01 local, still 22:01 of the same day in UTC
    LogCapture log;
    EXPECT_TRUE(manager->CheckIfTimePassMidnight());
    EXPECT_TRUE(log.Contains("Pass a day"));
    EXPECT_EQ(VariableSystem::LastTimeLogin(), "2024-03-10T00:01:00");
    EXPECT_TRUE(VariableSystem::isCheckIfTimePassMidnight());
    EXPECT_FALSE(VariableSystem::isCheckClaimDaily());

    // The online reward's second check on that day clears the flag again.
    EXPECT_TRUE(manager->CheckIfTimePassMidnight());
    EXPECT_FALSE(VariableSystem::isCheckIfTimePassMidnight());
}

TEST_F(TimeManagerTest, ADifferentYearOrMonthWithTheSameDayIsANewDay) {
    // The whole date has to be compared: the stored day of the month is 9 in both cases, the same
    // as today's.
    VariableSystem::LastTimeLogin("2023-03-09T12:00:00");
    manager->CheckIfTimePassMidnight();
    EXPECT_TRUE(VariableSystem::isCheckIfTimePassMidnight());
    // The check before this one stored the current time, so an old date has to be put in again.
    VariableSystem::LastTimeLogin("2024-02-09T12:00:00");
    manager->CheckIfTimePassMidnight();
    EXPECT_TRUE(VariableSystem::isCheckIfTimePassMidnight());
}

TEST_F(TimeManagerTest, ALastLoginThatDoesNotReadIsReportedAndStartsAgainFromNow) {
    // Three ways to fail: another date format, a day that does not exist (February 2024 ends on
    // the 29th), and no date at all.
    for (const char* bad : {"3/9/2024 11:59:00 PM", "2024-02-30T10:00:00", "yesterday"}) {
        VariableSystem::isCheckClaimDaily(true);
        VariableSystem::LastTimeLogin(bad);
        // A new capture for each case, so the count of one error belongs to this case alone.
        LogCapture log;
        EXPECT_FALSE(manager->CheckIfTimePassMidnight()) << bad;
        EXPECT_EQ(log.Count(platform::LogKind::Error), 1);
        EXPECT_EQ(VariableSystem::LastTimeLogin(), "2024-03-09T23:59:00") << bad;
        // Today's claim stands; the next day is a new day again.
        EXPECT_TRUE(VariableSystem::isCheckClaimDaily());
        Device::AdvanceClock(24h);
        // This works only because the failed check replaced the bad text with a readable time,
        // which the next day is compared with.
        EXPECT_TRUE(manager->CheckIfTimePassMidnight());
        EXPECT_FALSE(VariableSystem::isCheckClaimDaily());
        // Puts the clock back on 9 March, so each case expects the same stored time.
        Device::AdvanceClock(-24h);
    }
}

TEST_F(TimeManagerTest, AClockSetBackNeverMakesASecondNewDay) {
    manager->CheckIfTimePassMidnight();
    VariableSystem::isCheckClaimDaily(true);
    Device::AdvanceClock(-48h);  // back to the 7th
    // An earlier date reads without trouble but does not count as a new day.
    EXPECT_TRUE(manager->CheckIfTimePassMidnight());
    EXPECT_FALSE(VariableSystem::isCheckIfTimePassMidnight());
    EXPECT_TRUE(VariableSystem::isCheckClaimDaily());
    world.SetApplicationFocus(false);
    // Losing focus normally stores the current time. Here the later stored time has to stay: if
    // the 7th were written, the return to the 9th would look like a new day and free the claim
    // again.
    EXPECT_EQ(VariableSystem::LastTimeLogin(), "2024-03-09T23:59:00");
    Device::AdvanceClock(48h);  // and forward to the same date again
    EXPECT_TRUE(manager->CheckIfTimePassMidnight());
    EXPECT_TRUE(VariableSystem::isCheckClaimDaily());
    Device::AdvanceClock(2min);  // the real next day still counts
    EXPECT_TRUE(manager->CheckIfTimePassMidnight());
    EXPECT_FALSE(VariableSystem::isCheckClaimDaily());
}

TEST_F(TimeManagerTest, GainingOrLosingFocusStoresTheMomentOnly) {
    VariableSystem::isCheckIfTimePassMidnight(true);
    world.SetApplicationFocus(false);
    EXPECT_EQ(VariableSystem::LastTimeLogin(), "2024-03-09T23:59:00");
    // Thirty seconds apart, so the store on gaining focus can be told from the one on losing it.
    Device::AdvanceClock(30s);
    world.SetApplicationFocus(true);
    EXPECT_EQ(VariableSystem::LastTimeLogin(), "2024-03-09T23:59:30");
    // Focus changes leave the flag as it was; it takes the check itself to change it.
    EXPECT_TRUE(VariableSystem::isCheckIfTimePassMidnight());
}

}  // namespace
