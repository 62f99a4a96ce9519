/*
 * Runs the analytics, attribution and ad revenue code against simulated SDKs and reads back the
 * events they recorded. Settings choose how the SDK start-up and the remote fetch turn out, so
 * they are set before the service is created. Events then collect in SdkEventFile, where tests
 * compare their names, order and parameters. Settings, preferences, SDK state and the device clock
 * are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/SX_Interface.h"
#include "core/DateTime.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsSdks.h"
#include "platform/sdk/sim/SdkEventFile.h"
#include "platform/settings/Settings.h"
#include "telemetry/AnalyticsRevenueAds.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/AttributionTracking.h"
#include "tests/app/temp_dir.h"
#include "tests/support/world_fixture.h"

using namespace std::chrono_literals;
using platform::LogCapture;
using platform::PlayerPrefs;
using platform::Settings;
using platform::sdk::AnalyticsSdks;
using platform::sdk::SdkEventFile;

namespace {

// The settings keys these tests change. Reset unsets exactly these, so a test that sets another
// key must add it here or the value leaks into later tests.
const char* const kStandIns[] = {"analytics.stand_in.dependency", "remote_config.stand_in.fetch",
                                 "remote_config.stand_in.values", "sdk.events_file"};

class AnalyticsTest : public test_support::WorldTest {
  protected:
    AnalyticsTest() : WorldTest(test_support::kDisplayFrame) {}
    // Resetting before as well as after protects a test from what earlier suites in the same
    // process left behind.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        for (const char* k : kStandIns) Settings::Shared().Unset(k);
        PlayerPrefs::Close();
        AnalyticsSdks::Reset();
        SdkEventFile::Clear();
        platform::Device::Reset();
    }
    Analytics_Service* StartAnalytics() {
        auto* a = platform::GameObject::Create("Analytics")->AddComponent<Analytics_Service>();
        // Gives the start-up four frames to get through its dependency check and fetch before the
        // test looks at the service.
        Step(4);
        return a;
    }
    // "sdk:name" of every event written since the test began.
    static std::vector<std::string> Sent(const std::string& sdk = "") {
        std::vector<std::string> out;
        // An empty sdk name keeps all events, in the order they were recorded, so a test can also
        // check how two SDKs interleave.
        for (const auto& l : SdkEventFile::Recent())
            if (sdk.empty() || l.sdk == sdk) out.push_back(l.sdk + ":" + l.name);
        return out;
    }
};

// One way for start-up to end: three settings going in, then the flags and the log text expected
// afterwards.
struct StartCase {
    const char* what;
    const char* dependency;
    const char* fetch;
    const char* values;  // what the service holds
    bool ready;          // isInitAnalytics afterwards
    // The served value is false in all the rows, so true here means the remote value was not
    // applied.
    bool showInterEndGame;
    const char* logged;
};

// AnalyticsTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AnalyticsStartUp : public AnalyticsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AnalyticsStartUp, TheRemoteSettingFollowsTheFetch) {
    const StartCase& c = GetParam();
    Settings::Shared().Set("analytics.stand_in.dependency", c.dependency);
    Settings::Shared().Set("remote_config.stand_in.fetch", c.fetch);
    Settings::Shared().Set("remote_config.stand_in.values", c.values);
    // Must exist before the service starts, or the messages logged during start-up would be
    // missed.
    LogCapture log;
    Analytics_Service* a = StartAnalytics();
    EXPECT_EQ(a->isInitAnalytics, c.ready);
    EXPECT_EQ(a->showInterEndGame, c.showInterEndGame);
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    // The fetch must begin exactly when the dependencies resolved; with them missing, no fetch
    // message may appear.
    EXPECT_EQ(log.Contains("Fetching data..."), c.ready);
}

// Just the completed fetch turns showInterEndGame to false; failed, throttled, pending and
// canceled ones leave it true but still count as initialised. Missing dependencies leave
// isInitAnalytics false too.
INSTANTIATE_TEST_SUITE_P(
    Fetches, AnalyticsStartUp,
    ::testing::Values(StartCase{"completed", "available", "completed", "showInterEndGame=false", true, false,
                                "Fetch completed successfully!"},
                      StartCase{"failed", "available", "failed", "showInterEndGame=false", true, true,
                                "Fetch failed for unknown reason"},
                      StartCase{"throttled", "available", "throttled", "showInterEndGame=false", true, true,
                                "Fetch throttled until "},
                      StartCase{"pending", "available", "pending", "showInterEndGame=false", true, true,
                                "Latest Fetch call still pending."},
                      StartCase{"canceled", "available", "canceled", "showInterEndGame=false", true, true,
                                "Fetch canceled."},
                      StartCase{"dependencies missing", "unavailable_missing", "completed",
                                "showInterEndGame=false", false, true,
                                "Could not resolve all analytics dependencies: unavailable_missing"}),
    [](const auto& p) {
        // Test names may hold letters, digits and underscores, so "dependencies missing" becomes
        // "dependencies_missing".
        std::string n = p.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(AnalyticsTest, AValueActivatedOnAnEarlierLaunchServesWhenTheFetchFails) {
    Settings::Shared().Set("remote_config.stand_in.values", "showInterEndGame=false");
    StartAnalytics();
    // Resets the SDKs but keeps preferences and settings, as a restart of the app would.
    AnalyticsSdks::Reset();  // the next launch
    // The first service component is still in this world, so the pointer to the current one is
    // cleared by hand.
    Analytics_Service::current = nullptr;
    Settings::Shared().Set("remote_config.stand_in.fetch", "failed");
    Analytics_Service* next = StartAnalytics();
    // A failed fetch by itself leaves the flag true, as the start-up cases show, so false must
    // come from the value activated on the first launch.
    EXPECT_FALSE(next->showInterEndGame);
}

TEST_F(AnalyticsTest, EventsBeforeTheSdkIsReadyAreDroppedAndLaterOnesReachTheFile) {
    TempDir dir;
    // Set before the first event, so that even the early one would be in the file if it weren't
    // dropped.
    Settings::Shared().Set("sdk.events_file", (dir.path() / "events.jsonl").string());
    Analytics_Service::LogEvent("too_early");
    StartAnalytics();
    Analytics_Service::LogEvent("inter_show_3");
    Analytics_Service::LogEvent("ad_impression", {{"ad_source", std::string("net")}, {"value", 0.25}});

    // Read while the SDKs are still running: each event must already be on disk as a whole line,
    // since a partial one would make the parser throw.
    std::ifstream in(dir.path() / "events.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::vector<std::string> analytics;
    // Lines from other SDKs may share the file, so just the analytics names are compared.
    for (const auto& l : lines)
        if (l["sdk"] == "analytics") analytics.push_back(l["name"]);
    EXPECT_EQ(analytics, (std::vector<std::string>{"inter_show_3", "ad_impression"}));
    const auto& last = lines.back();
    // Plain json objects compare without regard to member order; the order is checked elsewhere,
    // on the realtime event.
    EXPECT_EQ(last["parameters"], nlohmann::json({{"ad_source", "net"}, {"value", 0.25}}));
    EXPECT_TRUE(last["time"].is_string());
}

TEST_F(AnalyticsTest, AttributionMilestonesAreSentOnlyAtTheirCounts) {
    struct Case {
        // The logging functions take the running count from the caller, so the test can feed them
        // any number directly.
        void (*log)(int);
        const char* prefix;
        std::vector<int> sentFor;
    };
    const Case cases[] = {
        {AttributionTracking::LogInter, "af_inters_", {3, 5, 10, 15, 20, 30, 40, 50}},
        {AttributionTracking::LogRewardAds, "af_rv_", {1, 3, 5, 10, 15, 20, 30, 40, 50}},
        {AttributionTracking::LogPassLevel, "af_pass_level_", {1, 3, 4, 5, 10, 20}},
    };
    for (const Case& c : cases) {
        // Without this, the events of the previous row would join this one's list.
        SdkEventFile::Clear();
        // Runs from 0 to 60 so that the counts between and beyond the milestones are covered: 0
        // and 51 to 60 must send nothing.
        for (int n = 0; n <= 60; ++n) c.log(n);
        std::vector<std::string> expected;
        for (int n : c.sentFor)
            expected.push_back("attribution:" + std::string(c.prefix) + std::to_string(n));
        EXPECT_EQ(Sent(), expected) << c.prefix;
    }
    SdkEventFile::Clear();
    LogCapture log;
    // This one takes no count; it keeps its own in preferences. Twelve calls send at 1 to 5 and at
    // 10, yet the stored count still goes on to 12.
    for (int i = 0; i < 12; ++i) AttributionTracking::LogSessionStart();
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "attribution:af_session_start_1", "attribution:af_session_start_2",
                          "attribution:af_session_start_3", "attribution:af_session_start_4",
                          "attribution:af_session_start_5", "attribution:af_session_start_10"}));
    EXPECT_TRUE(log.Contains("LOG SESSION: 12"));
    EXPECT_EQ(PlayerPrefs::GetInt("SessionStartCount"), 12);
}

TEST_F(AnalyticsTest, TheFacadesShowCountersReachBothSdksAtTheirMilestonesOnly) {
    // Analytics events sent before the service is ready are dropped, which would leave just the
    // attribution half of each pair.
    StartAnalytics();
    auto* facade = platform::GameObject::Create("Facade")->AddComponent<SX_Interface>();
    SdkEventFile::Clear();
    struct Case {
        void (SX_Interface::*log)();
        int shows;
        std::vector<std::string> sent;
    };
    // At each milestone the analytics event comes first, then the attribution one. Fifteen
    // interstitials end at 10 although AttributionTracking::LogInter has a milestone at 15, so the
    // facade follows a shorter list of its own.
    const Case cases[] = {
        {&SX_Interface::LogInter,
         15,
         {"analytics:inter_show_3", "attribution:af_inters_3", "analytics:inter_show_5",
          "attribution:af_inters_5", "analytics:inter_show_10", "attribution:af_inters_10"}},
        {&SX_Interface::LogReward,
         5,
         {"analytics:reward_show_1", "attribution:af_rv_1", "analytics:reward_show_3", "attribution:af_rv_3",
          "analytics:reward_show_5", "attribution:af_rv_5"}},
    };
    for (const Case& c : cases) {
        SdkEventFile::Clear();
        for (int i = 0; i < c.shows; ++i) (facade->*c.log)();
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(AnalyticsTest, AdRevenueCarriesTheMediationCodeAndTheFormat) {
    AttributionTracking::LogAdRevenue("applovin_net", "MAX", 0.012, "USD", "REWARDED");
    // The revenue starts as millionths of a currency unit: 2500 / 1,000,000 gives the 0.0025
    // checked below.
    AttributionTracking::LogAdRevenue("admob", "ADMOB", 2500 / 1'000'000.0, "VND", "INTER");
    ASSERT_EQ(SdkEventFile::Recent().size(), 2u);
    // Ordered json also compares the order of the members. "MAX" goes out as code 3 and "ADMOB" as
    // code 1.
    EXPECT_EQ(SdkEventFile::Recent()[0].parameters, nlohmann::ordered_json({{"network", "applovin_net"},
                                                                            {"mediationNetwork", 3},
                                                                            {"revenue", 0.012},
                                                                            {"currency", "USD"},
                                                                            {"ad_type", "REWARDED"}}));
    const auto& backup = SdkEventFile::Recent()[1].parameters;
    EXPECT_EQ(backup["mediationNetwork"], 1);
    EXPECT_EQ(backup["revenue"], 0.0025);
    EXPECT_EQ(backup["currency"], "VND");
    EXPECT_EQ(backup["network"], "admob");
}

TEST_F(AnalyticsTest, TheThresholdReporterSumsUntilTheSinglePrecisionMinimumOrADay) {
    using Fmt = AnalyticsRevenueAds::AdFormat;
    StartAnalytics();
    // A fixed clock keeps the day comparison independent of when the tests run.
    platform::Device::SetUtcNow(std::chrono::sys_days{std::chrono::year{2025} / 3 / 10} + 15h);
    const std::string today = DateTime::Now().ToIsoString();
    struct Step {
        const char* what;
        double revenue;
        const char* lastReport;  // stored time of the last report; "" keeps what is there
        float cacheBefore;       // below 0 keeps what is there
        bool sent;
        double value;      // the threshold event's value when sent
        float cacheAfter;  // the cache afterwards
    };
    // The rows form a chain, because -1 carries the cache over: 0.05 + 0.04 = 0.09 stays put, then
    // 0.09 + 0.02 = 0.11 is sent and the cache drops to 0. Next, 0 + 0.1 is held back, since 0.1f
    // is slightly more than 0.1 in double. The day rule then sends 0.1 + 0.001 = 0.101 although
    // the sum needn't have reached the minimum, and the last row sends a mere 0.001.
    const Step steps[] = {
        {"below the minimum", 0.04, "", 0.05f, false, 0, 0.09f},
        {"reaches it", 0.02, "", -1, true, 0.11, 0},
        {"exactly 0.1 in double is below 0.1f", 0.1, "", 0, false, 0, 0.1f},
        {"a day has passed", 0.001, "2025-03-09T23:59:00", -1, true, 0.101, 0},
        {"an unreadable time counts as a day", 0.001, "yesterday-ish", -1, true, 0.001, 0},
    };
    // Starts with a report dated today, so the first rows depend on the sum alone and not on the
    // day rule.
    AnalyticsRevenueAds::SetTimeLogin(Fmt::interstitial, today);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (*s.lastReport) AnalyticsRevenueAds::SetTimeLogin(Fmt::interstitial, s.lastReport);
        // Zero is a real starting value, as in the third row, so a negative number is what means
        // "keep".
        if (s.cacheBefore >= 0) AnalyticsRevenueAds::SetRevenueCache(Fmt::interstitial, s.cacheBefore);
        SdkEventFile::Clear();
        AnalyticsRevenueAds::SendEvent({"VN", "net", "unit", "end", s.revenue, "INTER"}, Fmt::interstitial);
        // The mediation event goes out for each ad; the threshold event follows it when the sum is
        // due.
        std::vector<std::string> expected = {"analytics:ad_impression_mediation"};
        if (s.sent) expected.push_back("analytics:ad_impression_threshold");
        ASSERT_EQ(Sent(), expected);
        if (s.sent) {
            // Index 1 is certain to be the threshold event, because the assertion above fixed the
            // list. The tolerance covers the cache being a float.
            EXPECT_NEAR(SdkEventFile::Recent()[1].parameters["value"].get<double>(), s.value, 1e-6);
        }
        EXPECT_NEAR(AnalyticsRevenueAds::GetRevenueCache(Fmt::interstitial), s.cacheAfter, 1e-7);
    }
    EXPECT_EQ(PlayerPrefs::GetString("time_login_check_revinterstitial"), today) << "reset when sent";
    EXPECT_FALSE(PlayerPrefs::HasKey("revenueAdvideo_rewarded")) << "each format keeps its own cache";
}

TEST_F(AnalyticsTest, TheRealTimeEventCarriesEightParametersInOrder) {
    StartAnalytics();
    AnalyticsRevenueAds::SendEventRealtime({"VN", "net", "unit", "end", 0.5, "INTER"});
    std::vector<std::string> names;
    // Walks the members in stored order, so a reordered parameter fails even when all eight are
    // present.
    for (const auto& [k, v] : SdkEventFile::Recent().back().parameters.items()) names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency",
                                               "value", "placement", "country_code", "ad_format"}));
    EXPECT_EQ(SdkEventFile::Recent().back().parameters["ad_platform"], "applovin");
    EXPECT_FALSE(AnalyticsRevenueAds::CheckConditionDay("", 1));
}

}  // namespace
