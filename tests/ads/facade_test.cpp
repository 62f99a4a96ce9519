/*
 * Drives the facade component in a simulated world and checks what comes out at the far end: the
 * ad on screen, the links handed to the recording opener, the log text and the recorded SDK calls.
 * Tests start the services and then move simulated time with StepThrough, because loads, review
 * requests and timers take time to finish. Unit ids and the SDK key are set before StartServices,
 * so that start-up reads the changed values. Two plain tests check the link and id rules without a
 * world.
 */
#include <gtest/gtest.h>

#include "ads/AdUnitIds.h"
#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/log/Debug.h"
#include "platform/sdk/sim/ReviewSimulator.h"
#include "telemetry/Analytics_Service.h"
#include "tests/ads/ad_test_support.h"

using namespace platform;

namespace {

class FacadeTest : public ads_test::AdWorldTest {
  protected:
    // Device settings are static, so a memory size set by one test would carry over into the next
    // without this reset.
    void TearDown() override {
        Device::Reset();
        AdWorldTest::TearDown();
    }
    // The cast is to a reference, so an opener of another type throws std::bad_cast here instead
    // of giving a null pointer.
    static const std::vector<std::string>& Opened() {
        return dynamic_cast<sdk::RecordingUrlOpener&>(sdk::Sdks::Urls()).opened();
    }
};

TEST_F(FacadeTest, QualityFollowsTheDeviceMemoryAndTheStoredSetting) {
    struct Case {
        int memoryMb;
        std::optional<int> stored;
        bool weak;
        int quality;
        int fps;
    };
    // Weak memory wins over the stored setting: 2048 MB with a stored 1 still gives quality 0 and
    // 30 fps. On 4096 MB the stored value decides, and with nothing stored the quality is 1.
    const Case cases[] = {
        {2048, 1, true, 0, 30},
        {4096, 0, false, 0, 30},
        {4096, 1, false, 1, 60},
        {4096, std::nullopt, false, 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryMb);
        PlayerPrefs::Close();
        if (c.stored) StoreKeys::QualityLevel(*c.stored);
        // Memory size and stored setting must both be in place before AddComponent, since the
        // results are checked right after it with no frame in between.
        Device::SetSystemMemorySize(c.memoryMb);
        GameObject* go = GameObject::Create("Facade");
        auto* f = go->AddComponent<SX_Interface>();
        EXPECT_EQ(f->isWeakDevice, c.weak);
        EXPECT_EQ(Device::QualityLevel(), c.quality);
        EXPECT_EQ(Application::targetFrameRate(), c.fps);
        // Each case needs a component that starts afresh, so this one goes before the next is
        // created.
        DestroyImmediate(go);
    }
}

TEST_F(FacadeTest, AppOpenRequestsWaitForTheLaunchAndStopWhileARatingVisitIsOn) {
    StartServices();
    StepThrough(1);
    world.SetApplicationPause(true);
    world.SetApplicationPause(false);
    EXPECT_EQ(facade->CountCalls("ShowAppOpenAd"), 0)
        << "before the loading bar's request, a resume shows nothing";

    // With the launch flag down, only the rating visit is left to hold back the app-open ad on the
    // next resume.
    facade->isJustLaunch = false;
    facade->RateInApp();
    world.SetApplicationPause(true);
    world.SetApplicationPause(false);
    StepThrough(0.5);
    EXPECT_EQ(AdOnScreen(), nullptr) << "coming back from the store shows no app-open ad";
    facade->DelayChangerateProgress();
    // The rating flag drops only after kRateProgressSeconds; the extra step makes sure that the
    // timer has passed its end.
    StepThrough(SX_Interface::kRateProgressSeconds + kStep);
    EXPECT_FALSE(facade->isRateProgress);
    // The same pause and resume now brings an ad, which shows that the silence before came from
    // the rating flag.
    world.SetApplicationPause(true);
    world.SetApplicationPause(false);
    EXPECT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
    EXPECT_EQ(AdOnScreen()->format, "APPOPEN");
}

TEST_F(FacadeTest, ReviewRunsThePreparedFlowOrElseOpensTheStorePage) {
    StartServices();
    // No review has been prepared yet, so this call takes the fallback and opens the store page.
    facade->RateInApp();
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0],
              "https://play.google.com/store/apps/details?id=" + Device::ApplicationIdentifier());

    for (const char* launch : {"ok", "error"}) {
        SCOPED_TRACE(launch);
        Set("ads.sim.review.launch", launch);
        // A new capture for each pass keeps "Init Success" from the first pass from satisfying the
        // check in the second.
        LogCapture log;
        facade->InitReviewAndroid();
        StepThrough(0.5);
        ASSERT_TRUE(facade->_playReviewInfo);
        EXPECT_TRUE(log.Contains("Init Success"));
        facade->ShowReviewInApp();
        EXPECT_TRUE(log.Contains("Run launcher Review Flow"));
        StepThrough(1);
        EXPECT_FALSE(facade->_playReviewInfo) << "a prepared request is used once";
        // Comparing the two booleans checks both directions: "error" must log the message and "ok"
        // must not.
        EXPECT_EQ(log.Contains("Error Rate"), std::string(launch) == "error");
        EXPECT_EQ(Opened().size(), 1u) << "no store page once a prepared request existed";
    }
    Set("ads.sim.review.request", "error");
    facade->InitReviewAndroid();
    StepThrough(0.5);
    // A failed request leaves nothing prepared, the same state as before any request was made.
    EXPECT_FALSE(facade->_playReviewInfo);
}

TEST_F(FacadeTest, LinksOpenOnlyAsWebStoreOrMarketAddresses) {
    StartServices();
    LogCapture log;
    facade->OpenMoreGame();
    facade->JoinGroup();
    facade->OnOpenGamePush();  // nothing fills linkPush
    facade->linkPush = "javascript:alert(1)";
    facade->OnOpenGamePush();
    facade->linkPush = "market://details?id=com.example.game";
    facade->OnOpenGamePush();
    const std::vector<std::string> expected{
        "https://play.google.com/store/apps/dev?id=5700000000000000001",
        // The social app's own link is refused here, so the group's web page follows at once.
        "https://www.facebook.com/groups/100000000000001",
        "market://details?id=com.example.game",
    };
    EXPECT_EQ(Opened(), expected);
    // The call made while linkPush was unfilled adds neither a link nor a warning, so only two
    // warnings are counted for the three calls that opened nothing.
    EXPECT_EQ(log.Count(LogKind::Warning), 2) << "fb:// and javascript: refused";
}

TEST(AdLinkTest, OnlyHttpHttpsAndMarketLinksAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c :
         {Case{"https://play.google.com/store", true}, Case{"http://example.org", true},
          Case{"market://details?id=a.b", true}, Case{"https://", false}, Case{"fb://group/1", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:x", false}, Case{"https://a.org/x y", false},
          Case{"https://a.org/\nhttps://b.org", false}, Case{"HTTPS://a.org", false}, Case{"", false}}) {
        EXPECT_EQ(sdk::IsOpenableUrl(c.url), c.ok) << c.url;
    }
}

TEST(AdUnitIdTest, IdsAndKeysHaveTheirOneForm) {
    // A unit id is exactly 16 lower-case hexadecimal digits, so the bad ones include 15 digits, 17
    // digits, upper case and a final "g".
    EXPECT_TRUE(AdUnitIds::IsUnitId("0123456789abcdef"));
    for (const char* bad :
         {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", ""})
        EXPECT_FALSE(AdUnitIds::IsUnitId(bad)) << bad;
    // 80 letters plus the 6 in "-_09AZ" make the required 86. The last key below is 86 long too,
    // but "=" is not an allowed character.
    EXPECT_TRUE(AdUnitIds::IsSdkKey(std::string(80, 'a') + "-_09AZ"));
    EXPECT_FALSE(AdUnitIds::IsSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(AdUnitIds::IsSdkKey(std::string(85, 'a') + "="));
    // A test device id is either the word EMULATOR or 32 hexadecimal digits in either case; 31
    // digits fail.
    EXPECT_TRUE(AdUnitIds::IsTestDeviceId("EMULATOR"));
    EXPECT_TRUE(AdUnitIds::IsTestDeviceId("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(AdUnitIds::IsTestDeviceId("0123456789ABCDEF0123456789abcde"));
}

TEST_F(FacadeTest, AMalformedIdKeepsItsFormatOffAndTheRestPlays) {
    // The length is right and only the upper-case letters break the form. The error may quote the
    // first four characters but never the whole id.
    Set(std::string(AdUnitIds::kInterUnit), "1A2B3C4D5E6F7001");
    Set(std::string(AdUnitIds::kBannerUnit), "");
    LogCapture log;
    StartServices();
    StepThrough(1);
    EXPECT_TRUE(log.ContainsError("ads.inter_unit (1A2B…) is not 16 lower-case hexadecimal digits"));
    EXPECT_TRUE(log.ContainsError("ads.banner_unit is not set"));
    EXPECT_FALSE(log.Contains("1A2B3C4D5E6F7001"));
    EXPECT_EQ(Count("LoadInterstitial"), 0);
    EXPECT_EQ(Count("CreateBanner"), 0);
    facade->ShowInterAds("", 0);  // falls to the backup interstitial
    EXPECT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
    ASSERT_TRUE(CloseAd());
    // Starting at -1 tells "never answered" apart from false, which is stored as 0, and true,
    // which is stored as 1.
    int earned = -1;
    facade->ShowRewardAds("reward_ads", 1, [&](bool e) { earned = e; });
    ASSERT_TRUE(CloseAd());
    StepThrough(2 * kStep);
    EXPECT_EQ(earned, 1);
}

TEST_F(FacadeTest, ABadSdkKeyKeepsTheMediationSdkOffButTheBackupServes) {
    Set(std::string(AdUnitIds::kSdkKey), "short");
    LogCapture log;
    StartServices();
    StepThrough(1);
    EXPECT_TRUE(log.ContainsError("ads.sdk_key is not 86 letters"));
    EXPECT_FALSE(log.Contains("short"));
    // A malformed key stops start-up before the SDK is initialised, so the interstitial shown
    // below can come only from the backup.
    EXPECT_EQ(Count("InitializeSdk"), 0);
    int answers = 0;
    facade->ShowRewardAds("reward_ads", 1, [&](bool) { ++answers; });
    facade->ShowInterAds("", 0);
    EXPECT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
    EXPECT_EQ(Count("ShowInterstitialAd"), 1);
    // The rewarded request has no backup here: its callback is not called at all, not even with
    // false.
    EXPECT_EQ(answers, 0);
}

TEST_F(FacadeTest, ShowCountersSendTheirMilestonesOnce) {
    GameObject::Create("Analytics")->AddComponent<Analytics_Service>();
    StartServices();
    StepThrough(0.5);
    ASSERT_TRUE(Analytics_Service::IsReady());
    // Start-up sends events of its own, so the record is emptied to leave only what the counters
    // send.
    sdk::SdkEventFile::Clear();
    // Fifteen shows cross the milestones 3, 5 and 10 once each, and the shows after the tenth send
    // nothing more. Rewarded ads have theirs at 1, 3 and 5, and each milestone goes to analytics
    // first and then to attribution.
    for (int i = 0; i < 15; ++i) facade->LogInter();
    for (int i = 0; i < 5; ++i) facade->LogReward();
    std::vector<std::string> events;
    for (const auto& r : sdk::SdkEventFile::Recent())
        if (r.name != "ad_revenue" && r.name.find("ad_impression") == std::string::npos)
            events.push_back(r.sdk + ":" + r.name);
    const std::vector<std::string> expected{
        "analytics:inter_show_3",  "attribution:af_inters_3", "analytics:inter_show_5",
        "attribution:af_inters_5", "analytics:inter_show_10", "attribution:af_inters_10",
        "analytics:reward_show_1", "attribution:af_rv_1",     "analytics:reward_show_3",
        "attribution:af_rv_3",     "analytics:reward_show_5", "attribution:af_rv_5"};
    EXPECT_EQ(events, expected);
}

}  // namespace
