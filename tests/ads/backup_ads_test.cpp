/*
 * Exercises the backup ad network behind the mediation, with simulated fill, consent and
 * initialisation outcomes chosen through settings. A setting is normally made before the services
 * start, because the first loads happen in their first frames. Results are read from the SDK call
 * log, the manager's own state and the ad on screen. Several checks depend on the short periods
 * after an ad closes during which it still counts as showing.
 */
#include <gtest/gtest.h>

#include "core/VariableSystem.h"
#include "platform/log/Debug.h"
#include "tests/ads/ad_test_support.h"

using namespace platform;

namespace {

using BackupAdsTest = ads_test::AdWorldTest;

// Unit ids of the shipped defaults.
constexpr const char* kInterTier[] = {"", "2b3c4d5e6f700201", "2b3c4d5e6f700202", "2b3c4d5e6f700203"};
// Entry 0 is a filler in both tables, so a tier number from 1 to 3 can be used directly as the
// index.
constexpr const char* kAppOpenTier[] = {"", "2b3c4d5e6f700101", "2b3c4d5e6f700102", "2b3c4d5e6f700103"};

// The unit ids of the backup loads of one kind, in order.
std::vector<std::string> Loads(const std::string& op) {
    // Callback entries are left out, so the list holds the requests made and not their outcomes.
    std::vector<std::string> units;
    for (const auto& c : sdk::Sdks::Log().Entries())
        if (c.op == op && !c.callback) units.push_back(c.unit);
    return units;
}

// Follows one backup interstitial through show, close and reuse. The mediation never fills here,
// so the facade has to fall back, and the game clock must stop while the ad is up and run again
// once it has closed.
TEST_F(BackupAdsTest, AnInterstitialWithoutMediationFillComesFromTheBackupAndFreezesTheGame) {
    Set("ads.sim.interstitial.fill", "never");
    StartServices();
    StepThrough(1);
    ASSERT_TRUE(backup->_interstitialAd);
    facade->ShowInterAds("inter_Endgame", 1);
    EXPECT_TRUE(mediation->isShowingNormalAd) << "set as the backup ad is shown";
    ASSERT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
    EXPECT_EQ(AdOnScreen()->format, "INTER");
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(CloseAd());
    StepThrough(kStep);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(mediation->isShowingNormalAd) << "for 2 s after it closed";
    // The flag outlives the ad by kNormalAdClearSeconds; the extra frame steps past the boundary.
    StepThrough(SX_Ads::kNormalAdClearSeconds + kStep);
    EXPECT_FALSE(mediation->isShowingNormalAd);
    EXPECT_EQ(Count("ShowInterstitialAd"), 1);
    EXPECT_EQ(StoreKeys::ShowInterCount(), 1) << "a backup interstitial counts as shown";

    // Spent: the next request finds it unshowable and only loads a new one.
    facade->ShowInterAds("inter_Endgame", 1);
    // The show count stays at 1 while the destroy count rises to 1: the used ad is disposed of and
    // not presented again.
    StepThrough(kStep);
    EXPECT_EQ(AdOnScreen(), nullptr);
    EXPECT_EQ(Count("ShowInterstitialAd"), 1);
    EXPECT_EQ(Count("DestroyInterstitialAd"), 1);
    bool paid = false;
    // The event name is tested first, so the ad members are looked up only on revenue events. The
    // amount arrives in millionths: 6000 / 1,000,000 = 0.006.
    for (const auto& r : Sent("attribution"))
        if (r.name == "ad_revenue" && r.parameters["ad_type"] == "INTER" &&
            r.parameters["mediationNetwork"] == 1) {
            paid = true;
            EXPECT_EQ(r.parameters["network"], "admob");
            EXPECT_DOUBLE_EQ(r.parameters["revenue"].get<double>(), 0.006) << "6000 micro-units";
        }
    EXPECT_TRUE(paid);
}

// Covers both ends of the waterfall: interstitials fail on all three tiers, app-open ads fail on
// the first only. One pass makes three loads and then rests; a show request with nothing loaded
// starts a second pass, giving six.
TEST_F(BackupAdsTest, WaterfallsWalkTheTiersStopAfterTheThirdAndKeepTheTierThatFilled) {
    Set("ads.sim.backup_inter_1.fill", "never");
    Set("ads.sim.backup_inter_2.fill", "never");
    Set("ads.sim.backup_inter_3.fill", "never");
    Set("ads.sim.backup_app_open_1.fill", "never");
    // A second initialisation would load again and spoil the exact list of three loads expected
    // below.
    Set("ads.sim.consent.update", "error");  // one initialisation only
    StartServices();
    StepThrough(3);
    EXPECT_EQ(Loads("LoadInterstitialAd"),
              (std::vector<std::string>{kInterTier[1], kInterTier[2], kInterTier[3]}));
    EXPECT_EQ(backup->tier_inter_index, 1) << "back to tier 1 after the third failure";
    EXPECT_FALSE(backup->_interstitialAd);
    StepThrough(30);
    EXPECT_EQ(Loads("LoadInterstitialAd").size(), 3u) << "nothing more until the next trigger";
    backup->ShowBackupInterstitialAd();
    StepThrough(2);
    EXPECT_EQ(Loads("LoadInterstitialAd").size(), 6u) << "the request only starts the waterfall again";
    EXPECT_EQ(AdOnScreen(), nullptr);

    // App-open: tier 1 fails, tier 2 fills; after that ad is dismissed the next load starts at tier 2.
    ASSERT_TRUE(backup->_appOpenAd);
    EXPECT_EQ(backup->_appOpenAd->unitId(), kAppOpenTier[2]);
    EXPECT_EQ(backup->tierIndex, 2);
    Set("ads.sim.app_open.fill", "never");
    backup->ShowAdIfAvailable();
    ASSERT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
    EXPECT_EQ(Time::timeScale(), 1) << "a backup app-open ad does not freeze the game";
    EXPECT_TRUE(backup->isShowingAd);
    // Taken while the ad is still up, so that the load made after closing can be told from the
    // earlier ones.
    const size_t before = Loads("LoadAppOpenAd").size();
    ASSERT_TRUE(CloseAd());
    StepThrough(1);
    EXPECT_EQ(Loads("LoadAppOpenAd").back(), kAppOpenTier[2]);
    EXPECT_GT(Loads("LoadAppOpenAd").size(), before);
    EXPECT_TRUE(backup->isShowingAd) << "for 8 s after it closed";
    // One second has already passed since the close, so this goes beyond the eight.
    StepThrough(AppOpenAdManager::kAppOpenClearSeconds);
    EXPECT_FALSE(backup->isShowingAd);
}

// The first attempt comes about 1 s after the close and is refused; the second comes after roughly
// 2.55 s, past the 2 s limit, and is shown.
TEST_F(BackupAdsTest, ABackupAppOpenAdWaitsWhileAMediationInterstitialHasJustClosed) {
    Set("ads.sim.app_open.fill", "never");
    StartServices();
    StepThrough(1);
    facade->isJustLaunch = false;
    facade->ShowInterAds("", 0);
    ASSERT_TRUE(CloseAd());
    StepThrough(1);
    backup->ShowAdIfAvailable();
    StepThrough(kStep);
    EXPECT_EQ(AdOnScreen(), nullptr) << "refused less than 2 s after the interstitial";
    StepThrough(1.5);
    backup->ShowAdIfAvailable();
    EXPECT_TRUE(StepUntil([] { return AdOnScreen() != nullptr; }, 1));
}

// The manager initialises once at start whatever the consent outcome, and a second time when
// consent allows requests. Hence 2 for an accepted or unneeded form, and 1 when the form is
// dismissed or fails or the update itself fails.
TEST_F(BackupAdsTest, ConsentPathsInitialiseAgainOnlyWhenAdsMayBeRequested) {
    struct Case {
        const char* required;
        const char* form;
        const char* update;
        int initialisations;
        const char* logged;
    };
    const Case cases[] = {
        {"true", "accept", "ok", 2, nullptr},
        {"false", "accept", "ok", 2, nullptr},  // no form needed: ads may be requested at once
        {"true", "dismiss", "ok", 1, nullptr},
        {"true", "error", "ok", 1, "Consent gathering failed"},
        {"true", "accept", "error", 1, "CONSENT ERROR 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.required) + " " + c.form + " " + c.update);
        // Clears the SDK state between rows, as the Initialize count is expected to be exact for
        // each one.
        sdk::Sdks::Reset();
        Set("ads.sim.consent.required", c.required);
        Set("ads.sim.consent.form", c.form);
        Set("ads.sim.consent.update", c.update);
        LogCapture log;
        GameObject* go = GameObject::Create("Backup");
        auto* manager = go->AddComponent<AppOpenAdManager>();
        StepThrough(3);
        EXPECT_EQ(Count("Initialize"), c.initialisations);
        EXPECT_EQ(manager->_isInitialized, std::optional<bool>(true));
        EXPECT_TRUE(manager->_appOpenAd && manager->_interstitialAd)
            << "the first initialisation's ads stand";
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // The old manager is gone before the next row changes the settings and creates its own.
        Destroy(go);
        StepThrough(kStep);
    }
}

// The consent error keeps a second initialisation from following the failed one. `_isInitialized`
// stays empty and does not become false, no tier 1 app-open load is made, and a later show request
// only logs that there is no ad.
TEST_F(BackupAdsTest, AFailedInitialisationLoadsNothingAndLeavesItUnset) {
    Set("ads.sim.backup.init", "fail");
    Set("ads.sim.consent.update", "error");
    LogCapture log;
    StartServices();
    StepThrough(1);
    EXPECT_FALSE(backup->_isInitialized.has_value());
    EXPECT_EQ(Count("LoadAppOpenAd", kAppOpenTier[1]), 0);
    EXPECT_TRUE(log.ContainsError("initialisation failed"));
    backup->ShowAdIfAvailable();
    EXPECT_TRUE(log.Contains("_appOpenAd null"));
}

}  // namespace
