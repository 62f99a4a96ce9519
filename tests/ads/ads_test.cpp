/*
 * Drives the ad facade and the interstitial pacing through simulated frames of 0.02 s, so 50 steps
 * make one second. Requests are observed in the facade's call list, reports in the static message
 * queue, and pacing state in the stored match counter and in AdsConfig. Remote settings reach the
 * pacing by storing a record and then raising NetManager::OnCallback. Settings, queue and held
 * record outlive a world, so each test has to put them back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/AdsConfig.h"
#include "ads/LoadingInterAds.h"
#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "telemetry/CSMessage.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

class AdsTest : public test_support::WorldTest {
  protected:
    // Preferences and queue are reset before the facade exists, so its start-up already sees the
    // fresh state. The 60 frames are 1.2 s.
    void SetUp() override {
        PlayerPrefs::Close();
        ZRNetWork::MessageQueue::Clear();
        facade = GameObject::Create("Services")->AddComponent<SX_Interface>();
        Step(60);  // the ad services start and load their first ads
    }
    // Undoes what is shared by the whole process. Forget() matters because a record set by one
    // test would otherwise stay in memory and decide the pacing mode of the next.
    void TearDown() override {
        Settings::Shared().Unset(SX_Interface::kRewardStandIn);
        Settings::Shared().Unset(SX_Interface::kRewardSeconds);
        ZRNetWork::MessageQueue::Clear();
        ZRNetWork::RemoteConfigManager::Forget();
        PlayerPrefs::Close();
    }
    SX_Interface* facade = nullptr;
};

// ---------------------------------------------------------------- rewarded stand-in

TEST_F(AdsTest, RewardedStandInGrantsRefusesOrNeverAnswersAfterARealTimeDelay) {
    struct Case {
        const char* mode;
        // Empty when the callback must not come at all, as opposed to coming with false.
        std::optional<bool> answer;
    };
    // An unknown mode such as "bogus" is expected to behave like "none".
    const Case cases[] = {
        {"grant", true}, {"refuse", false}, {"none", std::nullopt}, {"bogus", std::nullopt}};
    // The delay falls between the two checks below: after 10 frames 0.2 s have passed and no
    // answer is due, after 20 frames 0.4 s have passed and it must be there.
    Settings::Shared().Set(SX_Interface::kRewardSeconds, "0.3");
    // A full-screen ad freezes the game clock; the answer still comes.
    Time::SetTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SX_Interface::SetRewardStandIn(c.mode);
        int calls = 0;
        bool earned = false;
        facade->ShowRewardAds("reward_ads", 4, [&](bool ok) {
            ++calls;
            earned = ok;
        });
        Step(10);  // 0.2 s
        EXPECT_EQ(calls, 0) << "not before the ad has played";
        Step(10);
        EXPECT_EQ(calls, c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(earned, *c.answer);
        }
        // One more second, to catch a second answer or a late one in the modes that give none.
        Step(50);
        EXPECT_EQ(calls, c.answer ? 1 : 0) << "answered once at most";
    }
    Time::SetTimeScale(1);
    // One call for each of the four modes: requests that were refused or never answered are
    // recorded too.
    EXPECT_EQ(facade->CountCalls("ShowRewardAds"), 4);
}

TEST_F(AdsTest, WithoutTheStandInARewardedAdPlaysUntilAFingerClosesIt) {
    bool earned = false;
    facade->ShowRewardAds("reward_ads", 1, [&](bool ok) { earned = ok; });
    Step(60 * 10);
    EXPECT_FALSE(earned) << "earned, but not answered while the ad is up";
    Step(10);
    EXPECT_TRUE(Ui::Click("FullScreenAd/AdClose"));
    Step(2);
    EXPECT_TRUE(earned);
}

// ---------------------------------------------------------------- end-of-level interstitials

class AdsPacingTest : public AdsTest {
  protected:
    // Adds the pacing and its cover to the running services. The cover is switched off before
    // LoadingInterAds is added, so it starts out hidden. No frame runs afterwards: ShowAds starts
    // with the first Step() of the test body, which the banner test relies on for its timing.
    void SetUp() override {
        AdsTest::SetUp();
        pacing = GameObject::Create("ShowAds")->AddComponent<ShowAds>();
        cover = GameObject::Create("LoadingInterAds");
        cover->SetActive(false);
        cover->AddComponent<LoadingInterAds>();
    }
    int Interstitials() const { return facade->CountCalls("ShowInterAds"); }
    ShowAds* pacing = nullptr;
    GameObject* cover = nullptr;
};

// Each check counts one finished match. With index 2 the first check stores 1 and shows nothing,
// the second reaches 2, shows an interstitial and stores 0 again. Indexes of 0 and below act like
// 1 and show at every check.
TEST_F(AdsPacingTest, CountModeShowsEveryIndexShowAdsChecks) {
    struct Case {
        int index;
        std::vector<int> shownAfterEachCheck;
        std::vector<int> storedAfterEachCheck;
    };
    const Case cases[] = {
        {1, {1, 2, 3}, {0, 0, 0}},  // the remote record's default
        {2, {0, 1, 1, 2}, {1, 0, 1, 0}},
        {3, {0, 0, 1, 1}, {1, 2, 0, 1}},
        {0, {1, 2}, {0, 0}},
        {-2, {1, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Counter and call list start from zero for each row, so the expected numbers don't depend
        // on the rows before.
        VariableSystem::CountMatchShowAds(0);
        facade->calls.clear();
        AdsConfig::Instance()->indexShowAds = c.index;
        for (size_t i = 0; i < c.shownAfterEachCheck.size(); ++i) {
            pacing->CheckShowInterAds();
            EXPECT_EQ(Interstitials(), c.shownAfterEachCheck[i]) << "check " << i + 1;
            EXPECT_EQ(VariableSystem::CountMatchShowAds(), c.storedAfterEachCheck[i]) << "check " << i + 1;
        }
    }
}

// Follows one interstitial from the check to the report. The level set first has to turn up in the
// message body as "level":6.
TEST_F(AdsPacingTest, AnInterstitialCoversTheScreenBrieflyAndIsReported) {
    VariableSystem::currentLevel(6);
    pacing->CheckShowInterAds();
    EXPECT_TRUE(cover->activeSelf());
    // The interstitial stops the game clock, and the cover's half second with it.
    Step(60 * 6);
    // 7.2 s have been stepped, far beyond the cover's half second, yet it is still up because its
    // wait runs on the stopped game clock.
    EXPECT_TRUE(cover->activeSelf());
    ASSERT_TRUE(Ui::Click("FullScreenAd/AdClose"));
    // 0.6 s of running clock, just over the half second the cover stays.
    Step(30);
    EXPECT_FALSE(cover->activeSelf()) << "the cover hides itself";
    const auto& sent = ZRNetWork::MessageQueue::Pending();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].event, "cs_ad_log");
    EXPECT_NE(
        sent[0].body.find(
            R"("type":"Interstitial","adId":"","adSource":"","adName":"","adWhere":"inter_Endgame","level":6)"),
        std::string::npos)
        << sent[0].body;
}

// Both switches have to stop the check before it counts, shows or reports anything, and each
// leaves its own log line.
TEST_F(AdsPacingTest, CheatingOrAdsOffShowNothingAndLeaveTheCounter) {
    struct Case {
        bool cheating, adsOff;
        const char* logged;
    };
    for (const Case& c : {Case{true, false, " Hack Da Tat ADS"}, Case{false, true, "DA TAT ADS"}}) {
        LogCapture log;
        VariableSystem::CountMatchShowAds(0);
        pacing->isCheating = c.cheating;
        // The flag reads the other way round from its name: true means that ads are off.
        VariableSystem::isShowAds(c.adsOff);
        AdsConfig::Instance()->timeAutoShowAds = 60;  // timer mode asked for, but ads are off
        pacing->CheckShowInterAds();
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(Interstitials(), 0);
        EXPECT_EQ(VariableSystem::CountMatchShowAds(), 0);
        EXPECT_TRUE(ZRNetWork::MessageQueue::Pending().empty());
    }
}

// With the facade gone no ad can be requested, but the check still runs its count to the end and
// stores 0. The cover stays hidden and no report is queued, since nothing was shown.
TEST_F(AdsPacingTest, WithoutTheFacadeTheCounterStillStartsOver) {
    Destroy(&facade->gameObject());
    Step(1);
    pacing->CheckShowInterAds();
    EXPECT_EQ(VariableSystem::CountMatchShowAds(), 0);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(ZRNetWork::MessageQueue::Pending().empty());
}

// In timer mode `isShowing` says that an interstitial is due. A check without it does nothing; a
// check with it shows one ad, clears the flag and reports "inter_game" instead of "inter_Endgame".
// The match counter is not touched.
TEST_F(AdsPacingTest, TimerModeShowsOnlyWhenDueWithItsOwnPlacements) {
    AdsConfig* config = AdsConfig::Instance();
    config->isAutoShowAds = true;
    pacing->CheckShowInterAds();
    EXPECT_EQ(Interstitials(), 0);
    config->isShowing = true;
    pacing->CheckShowInterAds();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(config->isShowing);
    ASSERT_EQ(ZRNetWork::MessageQueue::Pending().size(), 1u);
    EXPECT_NE(ZRNetWork::MessageQueue::Pending()[0].body.find(R"("adWhere":"inter_game")"),
              std::string::npos);
    EXPECT_EQ(VariableSystem::CountMatchShowAds(), 0);
}

// Adds up only the time that should count towards the 60 s: 30 s run, 40 s are paused by the
// rewarded ad, 40 s pass with the clock stopped, then 30.1 s run. That makes 60.1 s, so the ad
// falls due only in the last stretch.
TEST_F(AdsPacingTest, TheTimerCountsUnfrozenGameTimeAndARewardedAdPausesIt) {
    AdsConfig* config = AdsConfig::Instance();
    Step(1);
    ZRNetWork::RemoteConfigData record;
    record.data.Ads_TimeAutoShow = 60;
    // The record has to be in place before the callback is raised, because listeners read it from
    // the manager at that moment.
    ZRNetWork::RemoteConfigManager::Config(record);
    ZRNetWork::NetManager::OnCallback.Raise();
    ASSERT_TRUE(config->isAutoShowAds) << "a new record switches to timer mode";
    ASSERT_EQ(config->timeAutoShowAds, 60);

    Step(30 * 50);  // 30 s
    pacing->CheckShowInterAds();
    EXPECT_EQ(Interstitials(), 0) << "30 s in: not yet";
    // A rewarded ad pauses the timer; its end resumes it.
    config->OnHandlerWhenRewardAds(true);
    EXPECT_FALSE(config->isAutoShowAds);
    Step(40 * 50);
    config->OnHandlerWhenRewardAds(false);
    EXPECT_TRUE(config->isAutoShowAds);
    EXPECT_FALSE(config->isShowing);
    // Game time frozen by a full-screen ad does not count either.
    Time::SetTimeScale(0);
    Step(40 * 50);
    Time::SetTimeScale(1);
    EXPECT_FALSE(config->isShowing);
    // The five extra frames, 0.1 s, leave room for rounding in the summed frame times.
    Step(30 * 50 + 5);
    EXPECT_TRUE(config->isShowing) << "due after 60 s of running game time";
    EXPECT_EQ(config->timer, 0);
    pacing->CheckShowInterAds();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(config->isShowing);

    // Another record restarts the timer and can go back to count mode.
    ZRNetWork::RemoteConfigManager::Config(ZRNetWork::RemoteConfigData{});
    ZRNetWork::NetManager::OnCallback.Raise();
    // The default record has Ads_TimeAutoShow 0, which selects count mode, and Ads_IndexShowAds 1.
    EXPECT_FALSE(config->isAutoShowAds);
    EXPECT_EQ(config->indexShowAds, 1);
}

// The checks at 0.4 s and 0.6 s enclose the half second. The second round needs a new ShowAds,
// since the first one has already made its banner call; the total of one call shows that it
// doesn't repeat it.
TEST_F(AdsPacingTest, BannerFollowsTheAdsSwitchHalfASecondAfterStart) {
    for (bool adsOff : {false, true}) {
        SCOPED_TRACE(adsOff);
        facade->calls.clear();
        VariableSystem::isShowAds(adsOff);
        // The fixture's pacing starts with the first frame; a second one starts later.
        if (adsOff) GameObject::Create("ShowAds")->AddComponent<ShowAds>();
        Step(20);
        EXPECT_TRUE(facade->calls.empty());
        Step(10);
        EXPECT_EQ(facade->CountCalls(adsOff ? "DestroyBanner" : "ShowBanner"), 1);
        EXPECT_EQ(facade->calls.size(), 1u);
    }
}

}  // namespace
