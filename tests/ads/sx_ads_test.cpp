/*
 * Checks the mediation component, directly and through the facade, mostly by reading the log of
 * recorded SDK calls and their times. The "ads.sim.*" settings choose how the simulated network
 * behaves, StepThrough moves time on, and CloseAd dismisses the ad on screen. The tests cover
 * start-up order, retry delays, reward answers, the pauses between full-screen ads, stopped game
 * time, stray callbacks and revenue reports. A full-screen ad leaves a flag up for some seconds,
 * so tests that show several in a row wait for it to clear.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/VariableSystem.h"
#include "platform/log/Debug.h"
#include "tests/ads/ad_test_support.h"

using namespace platform;

namespace {

using SxAdsTest = ads_test::AdWorldTest;

TEST_F(SxAdsTest, StartsTheSdkThenEveryFormatInOrder) {
    StartServices();
    std::vector<std::string> calls;
    // Callback entries are left out, so the list holds just the calls made to the SDK, in order.
    for (const auto& c : Log().Entries())
        if (c.sdk == "mediation" && !c.callback) calls.push_back(c.op);
    const std::vector<std::string> expected{
        "SetSdkKey",    "InitializeSdk",           "LoadAppOpenAd", "LoadInterstitial", "LoadRewardedAd",
        "CreateBanner", "SetBannerExtraParameter", "ShowBanner",    "CreateMRec"};
    // This must stop the test when the list is too short, because the range built next would
    // otherwise run past its end. Calls after the expected ones are allowed.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);
    EXPECT_EQ(Log().Entries()[0].detail, "set") << "the key itself is never recorded";
}

TEST_F(SxAdsTest, FailedLoadsRetryAfterTwoToTheAttemptSecondsUpToSixtyFourAndASuccessResets) {
    Set("ads.sim.interstitial.fill", "never");
    Set("ads.sim.rewarded.fill", "never");
    // With no latency a load fails at once, so the gap between two loads is the retry delay alone.
    Set("ads.sim.latency", "0");
    StartServices();
    // The delays add up to 190 s, and one more second lets the last retry run and fail.
    StepThrough(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    for (const char* op : {"LoadInterstitial", "LoadRewardedAd"}) {
        SCOPED_TRACE(op);
        std::vector<double> t = Times(op);
        ASSERT_EQ(t.size(), 8u);  // the first load and seven retries
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        // Retries fire on a frame, not at the exact moment, so each gap may be off by two steps.
        for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], expected[i - 1], 2 * kStep) << i;
    }
    // The counter counts failures, not retries: the first load and its seven retries all failed.
    EXPECT_EQ(mediation->retryAttemptInter, 8);

    // The next retry fills; a later failure waits 2 s again.
    Set("ads.sim.interstitial.fill", "always");
    // The eighth failure waits the full 64 s, so the retry that fills falls inside this stretch.
    StepThrough(64 + 1);
    EXPECT_EQ(mediation->retryAttemptInter, 0);
    // One ad is already loaded, so switching fills off now leaves it showable and makes only the
    // reload after it fail.
    Set("ads.sim.interstitial.fill", "never");
    ASSERT_TRUE(mediation->isShowingNormalAd == false);
    facade->ShowInterAds("inter_Endgame", 1);
    ASSERT_TRUE(CloseAd());
    StepThrough(2 * kStep);  // hidden: the next load fails
    EXPECT_EQ(mediation->retryAttemptInter, 1);
    // The failed reload is already counted, so it sits at index before - 1 and its retry becomes
    // the last entry.
    const size_t before = Times("LoadInterstitial").size();
    // Long enough for the 2 s retry, too short for the 4 s one that follows its failure.
    StepThrough(2 + 0.5);
    EXPECT_EQ(mediation->retryAttemptInter, 2);
    EXPECT_EQ(Times("LoadInterstitial").size(), before + 1) << "one retry 2 s after the failure";
    EXPECT_NEAR(Times("LoadInterstitial").back() - Times("LoadInterstitial")[before - 1], 2, 2 * kStep);
    // The delay is two to the power of the attempt, so attempt 0 gives 1 s, and large attempts
    // stop at 64 s instead of overflowing.
    EXPECT_EQ(SX_Ads::RetryDelaySeconds(0), 1);
    EXPECT_EQ(SX_Ads::RetryDelaySeconds(100), 64);
}

struct RewardCase {
    const char* reward;
    bool waitForEnd;  // the finger waits for the end instead of closing at once
    std::optional<bool> answer;
};

TEST_F(SxAdsTest, RewardedAnswersOnlyOnceHiddenWithWhetherItWasEarned) {
    StartServices();
    // The two "early" rows differ only in waiting: closing at once loses the reward, while staying
    // to the end earns it.
    const RewardCase cases[] = {
        {"grant", true, true},    // watched to the end
        {"early", false, false},  // closed before the reward
        {"early", true, true},    // the close control was there, but the viewer waited
        {"refuse", true, false},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(std::string(c.reward) + (c.waitForEnd ? " waits" : " closes at once"));
        Set("ads.sim.rewarded.reward", c.reward);
        // Each case uses up an ad, so the next one has to load before the following case can show
        // it.
        ASSERT_TRUE(
            StepUntil([] { return sdk::Sdks::Mediation().IsRewardedAdReady("1a2b3c4d5e6f7002"); }, 5));
        // An empty value means that no answer has come yet, which a plain bool could not tell from
        // false.
        std::optional<bool> got;
        facade->ShowRewardAds("reward_ads", 1, [&](bool earned) { got = earned; });
        ASSERT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
        if (c.waitForEnd) {
            StepThrough(10 + 2 * kStep);
            EXPECT_FALSE(got.has_value()) << "never at reward time, only once the ad is hidden";
        }
        ASSERT_TRUE(CloseAd());
        // The answer comes shortly after the ad is hidden, not inside the close itself, so a few
        // frames must run first.
        StepThrough(2 * kStep);
        EXPECT_EQ(got, c.answer);
    }
}

TEST_F(SxAdsTest, RewardedWithNoAdReadyNeverAnswersAndACallWithoutCallbackReportsToTheStoredOne) {
    Set("ads.sim.rewarded.fill", "never");
    StartServices();
    int calls = 0;
    bool earned = false;
    facade->ShowRewardAds("reward_ads", 1, [&](bool e) {
        ++calls;
        earned = e;
    });
    StepThrough(30);
    // With nothing loaded, the request is dropped: no answer, and no show call reaches the SDK.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Count("ShowRewardedAd"), 0);

    Set("ads.sim.rewarded.fill", "always");
    // Failures during the 30 s above have lengthened the retry delay, so the wait must be longer
    // than its 64 s limit.
    ASSERT_TRUE(StepUntil([] { return sdk::Sdks::Mediation().IsRewardedAdReady("1a2b3c4d5e6f7002"); }, 70));
    mediation->ShowRewardedAd([&](bool e) {
        ++calls;
        earned = e;
    });
    ASSERT_TRUE(CloseAd());
    StepThrough(3 * kStep);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(earned);

    // No callback given: the one stored before hears about this ad too.
    ASSERT_TRUE(StepUntil([] { return sdk::Sdks::Mediation().IsRewardedAdReady("1a2b3c4d5e6f7002"); }, 5));
    // Passing null does not clear the stored callback, so the same counter goes from 1 to 2.
    mediation->ShowRewardedAd(nullptr);
    ASSERT_TRUE(CloseAd());
    StepThrough(3 * kStep);
    EXPECT_EQ(calls, 2);
}

TEST_F(SxAdsTest, WithAdsSwitchedOffBannerAndMrecDoNothingButHideBannerStillHides) {
    StartServices();
    StepThrough(1);
    ASSERT_TRUE(Ui::Find("AdBannerCanvas/AdBanner")->activeSelf()) << "the banner shows after start-up";
    // The flag reads the other way round from its name: true switches ads off.
    VariableSystem::isShowAds(true);
    // Start-up has already made some of these calls, so later counts are compared with these and
    // not with zero.
    const int shows = Count("ShowBanner"), mrecLoads = Count("LoadMRec"), mrecShows = Count("ShowMRec");
    mediation->ShowBanner();
    mediation->LoadMRec();
    mediation->ShowMRec();
    mediation->DestroyMREC();
    mediation->HideBanner();
    StepThrough(1);
    EXPECT_EQ(Count("ShowBanner"), shows);
    EXPECT_EQ(Count("LoadMRec"), mrecLoads);
    EXPECT_EQ(Count("ShowMRec"), mrecShows);
    EXPECT_EQ(Count("HideMRec"), 0);
    EXPECT_EQ(Count("HideBanner"), 1);
    EXPECT_FALSE(Ui::Find("AdBannerCanvas/AdBanner")->activeSelf());

    VariableSystem::isShowAds(false);
    mediation->ShowMRec();
    StepThrough(1);
    EXPECT_TRUE(Ui::Find("AdMrecCanvas/AdMrec")->activeSelf());
    EXPECT_TRUE(mediation->mrecIsLoaded);
    mediation->DestroyMREC();
    // Destroying clears the loaded flag at once; the reload that sets it again finishes within the
    // next second.
    EXPECT_FALSE(mediation->mrecIsLoaded);
    StepThrough(1);
    EXPECT_FALSE(Ui::Find("AdMrecCanvas/AdMrec")->activeSelf());
    EXPECT_TRUE(mediation->mrecIsLoaded) << "the next MREC is loaded for the next showing";
}

TEST_F(SxAdsTest, AppOpenIsRefusedForTwoSecondsAfterAnInterstitialAndEightAfterAnAppOpenAd) {
    StartServices();
    facade->isJustLaunch = false;
    struct Case {
        const char* first;
        double refusedFor;
    };
    for (const Case& c : {Case{"interstitial", SX_Ads::kNormalAdClearSeconds},
                          Case{"app-open", SX_Ads::kAppOpenClearSeconds}}) {
        SCOPED_TRACE(c.first);
        // Ten seconds outlast the longer, eight second flag.
        StepThrough(10);  // flags of the case before have cleared
        if (std::string(c.first) == "interstitial")
            facade->ShowInterAds("inter_Endgame", 1);
        else
            facade->ShowAppOpenAd();
        ASSERT_TRUE(CloseAd());
        const int appOpenShows = Count("ShowAppOpenAd");
        // For a 2 s window the first request comes at 1.5 s and the check at 1.8 s; the second
        // request comes at 2.3 s, just past the end.
        StepThrough(c.refusedFor - 0.5);
        facade->ShowAppOpenAd();
        StepThrough(0.3);
        EXPECT_EQ(AdOnScreen(), nullptr) << "refused while the flag is up";
        // An unchanged count shows that the request was refused before it reached the SDK.
        EXPECT_EQ(Count("ShowAppOpenAd"), appOpenShows);
        StepThrough(0.5);
        facade->ShowAppOpenAd();
        EXPECT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1)) << "shown once the flag is down";
        ASSERT_TRUE(CloseAd());
    }
}

TEST_F(SxAdsTest, GameTimeStandsStillWhileAMediationInterstitialOrAppOpenAdIsUp) {
    StartServices();
    for (bool appOpen : {false, true}) {
        SCOPED_TRACE(appOpen ? "app-open" : "interstitial");
        StepThrough(10);
        if (appOpen)
            facade->ShowAppOpenAd();
        else
            facade->ShowInterAds("", 0);
        ASSERT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
        EXPECT_EQ(Time::timeScale(), 0);
        // Closing the ad takes simulated time, but this clock must not move, since the time scale
        // is 0.
        const double gameTime = world.time();
        ASSERT_TRUE(CloseAd());
        EXPECT_NEAR(world.time(), gameTime, 1e-9) << "no game time passed while it was up";
        // The time scale returns on the frame after the close, so one step is needed before it
        // reads 1.
        StepThrough(kStep);
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST_F(SxAdsTest, CallbacksForAnotherUnitOrComingTwiceAreLoggedAndIgnored) {
    StartServices();
    StepThrough(1);
    int calls = 0;
    facade->ShowRewardAds("reward_ads", 1, [&](bool) { ++calls; });
    ASSERT_TRUE(CloseAd());
    StepThrough(2 * kStep);
    ASSERT_EQ(calls, 1);

    LogCapture log;
    // The id in this info is foreign in all three calls, while the first argument is foreign only
    // in the second.
    const sdk::AdInfo info{"ffffffffffffffff", "REWARDED", "SimNetwork", 0.02};
    mediation->OnRewardedAdHiddenEvent(mediation->RewardAdUnitId, info);  // a second hidden
    mediation->OnRewardedAdHiddenEvent("ffffffffffffffff", info);         // another unit
    mediation->OnInterstitialDisplayedEvent(mediation->interAdUnitId, info);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Time::timeScale(), 1) << "a displayed callback for no show freezes nothing";
    // One warning for each stray callback: the repeated hidden, the unknown unit and the displayed
    // event without a show.
    EXPECT_EQ(log.Count(LogKind::Warning), 3);
    EXPECT_TRUE(log.Contains("unknown ad unit ffff…"));
    EXPECT_FALSE(log.Contains("ffffffffffffffff")) << "ids are never logged whole";
}

TEST_F(SxAdsTest, EveryPaidImpressionGoesToTheRevenueReports) {
    StartServices();
    facade->ShowInterAds("", 0);
    ASSERT_TRUE(CloseAd());
    StepThrough(1);
    int inter = 0, banner = 0;
    for (const auto& r : Sent("attribution")) {
        if (r.name != "ad_revenue") continue;
        EXPECT_EQ(r.parameters["mediationNetwork"], 3) << "the mediation SDK's code";
        EXPECT_EQ(r.parameters["currency"], "USD");
        EXPECT_EQ(r.parameters["network"], "SimNetwork");
        const std::string format = r.parameters["ad_type"];
        // Adding a comparison adds 1 for a match and 0 otherwise, so these count the reports for
        // each format.
        inter += format == "INTER";
        banner += format == "BANNER";
        if (format == "INTER") {
            EXPECT_DOUBLE_EQ(r.parameters["revenue"].get<double>(), 0.01);
        }
    }
    EXPECT_EQ(inter, 1);
    // The banner is not asked for here; its one paid impression comes from the banner that
    // start-up shows.
    EXPECT_EQ(banner, 1);
    // No Analytics_Service component is created in this test, so revenue goes to attribution
    // alone.
    EXPECT_TRUE(Sent("analytics").empty()) << "analytics is not started here";
}

}  // namespace
