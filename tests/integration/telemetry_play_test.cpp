// A level played headless against quarrytide-server: its reports arrive, in the wire form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Player.h"
#include "platform/log/Debug.h"
#include "platform/settings/Settings.h"
#include "tests/app/temp_dir.h"
#include "tests/net/local_service.h"
#include "tests/support/bot_run.h"
#include "tests/telemetry/telemetry_client_support.h"

namespace {

// Uses ordered_json because it keeps the keys in the order they were sent. The plain json type
// sorts them, and the comparisons below could no longer check the order.
std::vector<std::string> Keys(const std::string& raw) {
    std::vector<std::string> out;
    const auto body = nlohmann::ordered_json::parse(raw);
    for (const auto& [k, v] : body.items()) out.push_back(k);
    return out;
}

// Plays `levels` levels from a fresh store against the service; true when every level ended.
bool PlayAgainst(const net_test::LocalService& service, int levels) {
    // Declared before the session, so the directory outlives everything that writes into it.
    TempDir data;
    // The service address and the CA file must be in the settings before the session is
    // constructed below.
    telemetry_test::TelemetryWorld::PointAt(service);
    auto& settings = platform::Settings::Shared();
    settings.Set("net.ca_file", service.caFile());
    platform::Debug::SetEchoToStderr(false);

    const app::Options o = test_support::BotRun(data, app::Options{}.seed, levels);
    bool ok = false;
    {
        // The inner scope ends the session before the echo and the settings it ran with are put
        // back.
        app::GameSession session(o);
        EXPECT_TRUE(session.ok()) << session.error();
        if (session.ok()) {
            app::PlayOutcome out = app::PlayLevels(session, o, nullptr, {});
            EXPECT_EQ(out.exitCode, 0) << out.error;
            // A clean exit is not enough: the report must also list as many levels as were asked
            // for.
            ok = out.exitCode == 0 && static_cast<int>(out.report.levels.size()) == levels;
        }
        session.Shutdown();  // waits a moment for the last report
    }
    platform::Debug::SetEchoToStderr(true);
    // The settings are shared by the whole process. The checks above are EXPECTs, which don't
    // return early, so a failed run still reaches this cleanup.
    for (const char* k : telemetry_test::kSettingKeys) settings.Unset(k);
    settings.Unset("net.ca_file");
    return ok;
}

TEST(TelemetryPlayTest, AHeadlessLevelDeliversItsReportsToTheService) {
    net_test::LocalService service;
    ASSERT_TRUE(PlayAgainst(service, 1));

    // Columns are read by position below: 2 is where, 3 is platform and 4 is the raw body. "where"
    // is quoted because it is an SQL keyword.
    auto levels = service.Query("SELECT level, status, \"where\", platform, raw FROM cs_level_log");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0][3], "android");
    EXPECT_EQ(Keys(levels[0][4]),
              (std::vector<std::string>{"clientTime", "level", "difficulty", "duration", "status", "where",
                                        "country", "version", "platform"}));
    EXPECT_EQ(levels[0][2], "Mergemode");
    auto ads = service.Query("SELECT raw FROM cs_ad_log");
    ASSERT_FALSE(ads.empty()) << "the end-of-level interstitial and the reward offer are reported";
    EXPECT_EQ(Keys(ads[0][0]),
              (std::vector<std::string>{"clientTime", "sessionId", "type", "adId", "adSource", "adName",
                                        "adWhere", "level", "country", "version", "platform"}));
    EXPECT_EQ(service.Query("SELECT COUNT(*) FROM cs_notify_user")[0][0], "1");
}

// Over two level ends, an index of 2 lets only the second show an ad, while the default lets both.
TEST(TelemetryPlayTest, TheServedPacingIndexSetsHowManyLevelEndsShowAnInterstitial) {
    struct Case {
        const char* record;
        int interstitials;  // of two level ends
    };
    const Case cases[] = {
        {R"({"code":"200","msg":"","data":{}})", 2},  // the record's default: every check
        {R"({"code":"200","msg":"","data":{"Ads_IndexShowAds":2}})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A new service for each case starts with empty tables, so the counts belong to that case
        // alone.
        net_test::LocalService service(c.record);
        ASSERT_TRUE(PlayAgainst(service, 2));
        EXPECT_EQ(service.Query("SELECT COUNT(*) FROM cs_level_log")[0][0], "2");
        // Filtered by place, because the table also receives reports of other ads, such as the
        // reward offer.
        EXPECT_EQ(service.Query("SELECT COUNT(*) FROM cs_ad_log WHERE adWhere = 'inter_Endgame'")[0][0],
                  std::to_string(c.interstitials));
    }
}

}  // namespace
