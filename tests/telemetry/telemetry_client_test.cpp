/*
 * Drives the telemetry client through real transfers, against a local HTTPS service, a failing
 * HTTP server and a server that stays silent. Completed transfers are delivered when a frame is
 * stepped, so a test waits by stepping frames with StepUntil or Settle and never by sleeping
 * alone. The client component's Start also runs on a frame, so tests that send reports of their
 * own step once first. Results are read from three sides: the captured log, the record in
 * RemoteConfigManager and the rows the service stored. The service is shared by the suite and its
 * rows pile up.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/log/Debug.h"
#include "telemetry/LogManager.h"
#include "tests/net/silent_server.h"
#include "tests/telemetry/telemetry_client_support.h"

using net_test::LocalService;
using platform::LogCapture;
using platform::LogKind;
using telemetry_test::TelemetryWorld;
using ZRNetWork::NetManager;
using ZRNetWork::RemoteConfigData;
using ZRNetWork::RemoteConfigManager;

namespace {

bool AnyLineHas(const LogCapture& log, const std::string& text) {
    for (const auto& l : log.Lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// Gives the first line containing the text, or npos when there is none. Since npos is the largest
// size_t, a missing line compares as later than any real one.
size_t LineIndex(const LogCapture& log, const std::string& text) {
    for (size_t i = 0; i < log.Lines().size(); ++i)
        if (log.Lines()[i].text.find(text) != std::string::npos) return i;
    return std::string::npos;
}

class TelemetryClientTest : public ::testing::Test {
  protected:
    // Started once for the suite and handed to each test that needs it. The JSON is the record
    // that the tests expect to get back, with Ads_IndexShowAds at 2 to differ from the default of
    // 1.
    static void SetUpTestSuite() {
        service = new LocalService(R"({"code":"200","msg":"ok","data":{"Ads_IndexShowAds":2}})");
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    static inline LocalService* service = nullptr;
};

TEST_F(TelemetryClientTest, StartAnnouncesTheDeviceThenFetchesTheRecordOnce) {
    TelemetryWorld tw(service);
    int raised = 0;
    // Has to follow the construction of TelemetryWorld, whose constructor clears OnCallback.
    NetManager::OnCallback.Subscribe([&] { ++raised; });
    LogCapture log;
    tw.StartClient();
    ASSERT_TRUE(tw.StepUntil([&] { return raised > 0; }));
    // Stepping on until no transfer is left gives a second, unwanted raise the chance to show, and
    // lets the announcement finish before its row is queried.
    ASSERT_TRUE(tw.Settle());

    EXPECT_EQ(raised, 1);
    EXPECT_EQ(RemoteConfigManager::Config().data.Ads_IndexShowAds, 2);
    EXPECT_EQ(RemoteConfigManager::Config().msg, "ok");

    // Other tests announce themselves to the same service, so the newest row is the one that
    // belongs to this test.
    auto rows = service->Query(
        "SELECT request_id, player_id, player_name, platform, version, timezone, clientTime FROM "
        "cs_notify_user "
        "ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(rows.size(), 1u);
    // With a clientTime of 1700000000000 the request id would be 1700000000000dev1.
    EXPECT_EQ(rows[0][0], rows[0][6] + "dev1") << "local milliseconds, then the device id";
    EXPECT_EQ(rows[0][1], "dev1");
    EXPECT_EQ(rows[0][2], "dev1");
    EXPECT_EQ(rows[0][3], "android");
    EXPECT_EQ(rows[0][4], platform::Device::ApplicationVersion());
    EXPECT_EQ(rows[0][5], platform::Device::TimeZoneName());

    std::string host = "https://" + service->Host();
    EXPECT_TRUE(log.Contains("Telemetry endpoint for com.quarrytide.game: " + host + "/"));
    size_t announce = LineIndex(log, "CSNotifyUser");
    size_t fetch =
        LineIndex(log, "_url: " + host + "/api/remote_config.jsp?player_id=dev1&environment=RELEASED");
    // Needed before the order check: if the fetch line were missing, its index would be npos and
    // the comparison below would pass for any announcement that was found.
    ASSERT_NE(fetch, std::string::npos);
    EXPECT_LT(announce, fetch) << "the announcement goes first";
    EXPECT_TRUE(log.Contains("Response-Get: "));
    EXPECT_TRUE(log.Contains("---------------callback true"));
    // Searches the captured lines for the keys as substrings, so a key embedded in a longer URL or
    // header line would be found as well.
    EXPECT_FALSE(AnyLineHas(log, LocalService::kApiKey));
    EXPECT_FALSE(AnyLineHas(log, LocalService::kAccessKey));
}

TEST_F(TelemetryClientTest, ReportsAreStoredAsSentInWireOrder) {
    TelemetryWorld tw(service);
    tw.StartClient();
    // Lets Start run first, so that its announcement and config request are under way before the
    // reports are made.
    tw.frames.Step();
    LogManager::LogLevel(12, LevelDifficulty::Easy, 37, PassLevelStatus::Fail, "Runmode");
    LogManager::LogAds(AdsType::RewardedVideo, "getRewardWin", 11);
    ASSERT_TRUE(tw.Settle());
    // Pending still lists both reports after they were delivered, in the order they were made, and
    // the announcement is not among them. Its bodies can therefore be compared with the raw
    // column, which proves that the text arrived unchanged.
    const auto& sent = ZRNetWork::MessageQueue::Pending();
    ASSERT_EQ(sent.size(), 2u);

    // The column name where is a reserved word in SQL and has to be quoted.
    auto level = service->Query(
        "SELECT raw, level, difficulty, duration, status, \"where\", platform FROM cs_level_log ORDER BY id "
        "DESC LIMIT 1");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0],
              (std::vector<std::string>{sent[0].body, "12", "easy", "37", "fail", "Runmode", "android"}));
    auto ad = service->Query("SELECT raw, type, adWhere, level FROM cs_ad_log ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(ad.size(), 1u);
    EXPECT_EQ(ad[0], (std::vector<std::string>{sent[1].body, "RewardedVideo", "getRewardWin", "11"}));
}

TEST_F(TelemetryClientTest, ASendAnswered500SucceedsAndAGetAnswered500Fails) {
    httplib::Server failing;
    failing.Post("/", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    failing.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // Binding before the thread starts makes the port number known here, so the URL can be built
    // without waiting for the server.
    int port = failing.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { failing.listen_after_bind(); });
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    {
        // The inner block ends the world, and with it the client's transfers, before the server is
        // stopped.
        TelemetryWorld tw(nullptr);
        auto* net = tw.StartClient();
        // Optionals tell a callback that never ran from one that ran with some status. A send
        // counts any HTTP answer as delivered, whereas a get treats status 500 as a failure and
        // must leave gotOk empty.
        std::optional<long> sent, gotOk, gotFail;
        LogCapture log;
        net->Send(url, "{}", false, [&](const platform::HttpResult& r) { sent = r.responseCode; });
        net->Get(
            url, [&](const platform::HttpResult& r) { gotOk = r.responseCode; },
            [&](const platform::HttpResult& r) { gotFail = r.responseCode; });
        EXPECT_TRUE(tw.StepUntil([&] { return sent && gotFail; }));
        EXPECT_EQ(sent, 500);
        EXPECT_EQ(gotFail, 500);
        EXPECT_FALSE(gotOk.has_value());
        EXPECT_TRUE(log.Contains("Response-Send: broken "));
        EXPECT_TRUE(log.Contains(url + ": HTTP error 500"));
    }
    // Stopping makes the listening call return; without it the join would wait forever.
    failing.stop();
    serving.join();
}

TEST_F(TelemetryClientTest, AWrongAccessKeyIs401AndTheRecordStays) {
    TelemetryWorld tw(service);
    // Set after the world is built, because the constructor writes the valid key into the same
    // setting.
    platform::Settings::Shared().Set("net.access_key", "00000000-0000-0000-0000-000000000000");
    int raised = 0;
    NetManager::OnCallback.Subscribe([&] { ++raised; });
    LogCapture log;
    tw.StartClient();
    ASSERT_TRUE(tw.StepUntil([&] { return log.Contains("failed remote callback: "); }));
    // The config request may fail before the announcement is answered; settling brings in the
    // Response-Send line checked below.
    tw.Settle();
    EXPECT_TRUE(
        log.Contains(R"(failed remote callback: {"code":"401","msg":"wrong or missing access-key"})"));
    EXPECT_TRUE(AnyLineHas(log, "HTTP error 401"));
    // The announcement is a send: its 401 still counts as delivered.
    EXPECT_TRUE(log.Contains(R"(Response-Send: {"code":"401")"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(RemoteConfigManager::Config(), RemoteConfigData{});
}

TEST_F(TelemetryClientTest, AnotherServersCertificateIsANetworkError) {
    // Declared before the world so that the certificate file outlives the client that uses it. The
    // client trusts this fresh certificate instead of the service's own, so the TLS handshake
    // fails and no HTTP status ever arrives.
    TempDir other;
    TelemetryWorld tw(service, net_test::MakeTestCertificate(other.path()).certFile.string());
    LogCapture log;
    tw.StartClient();
    tw.frames.Step();
    LogManager::LogLevel(3, LevelDifficulty::Easy, 20, PassLevelStatus::Pass, "Mergemode");
    ASSERT_TRUE(tw.Settle());
    EXPECT_TRUE(log.Contains("failed remote callback: "));
    EXPECT_TRUE(AnyLineHas(log, "certificate")) << "the reason is in the warning";
    EXPECT_EQ(RemoteConfigManager::Config(), RemoteConfigData{});
}

TEST_F(TelemetryClientTest, AServerThatNeverAnswersIsCutAfterFiveSecondsWhileFramesRun) {
    net_test::SilentServer silent;
    TelemetryWorld tw(nullptr);
    platform::Settings::Shared().Set("telemetry.host", "127.0.0.1:" + std::to_string(silent.port()));
    tw.StartClient();
    tw.frames.Step();
    LogCapture log;
    uint64_t before = tw.world.frameCount();
    LogManager::LogLevel(5, LevelDifficulty::Easy, 44, PassLevelStatus::Pass, "Mergemode");
    // The limit of nine seconds leaves room above the five-second cut, and still fails the test if
    // the cut never comes.
    ASSERT_TRUE(tw.StepUntil([&] { return AnyLineHas(log, "timed out"); }, 9));
    // Each step sleeps about 2 ms, so five seconds allow up to some 2500 frames. More than 100 is
    // a loose bound for slow machines, yet a send that blocked the loop would stay far below it.
    EXPECT_GT(tw.world.frameCount() - before, 100u) << "the frame loop kept running";
    EXPECT_TRUE(AnyLineHas(log, "/?apikey=******: ")) << "the key is masked in the warning";
}

TEST_F(TelemetryClientTest, AFirstLaunchOfflineStoresTheDefaultsAndEverySendFails) {
    TelemetryWorld tw(nullptr);
    for (const char* key : telemetry_test::kSettingKeys) platform::Settings::Shared().Set(key, "");
    LogCapture log;
    tw.StartClient();
    tw.frames.Step();
    LogManager::LogAds(AdsType::Interstitial, "inter_Endgame", 1);
    tw.frames.Step();

    EXPECT_EQ(RemoteConfigManager::Config(), RemoteConfigData{});
    EXPECT_EQ(platform::PlayerPrefs::GetString(RemoteConfigManager::REMOTE_CONFIG_KEY),
              RemoteConfigData{}.ToJson());
    // Each matching line adds one. The notice must appear a single time although the start-up
    // requests and the report all fail.
    int offline = 0;
    for (const auto& l : log.Lines()) offline += l.text.find("Telemetry offline") != std::string::npos;
    EXPECT_EQ(offline, 1);
    EXPECT_TRUE(log.Contains("failed remote callback: "));
    EXPECT_TRUE(AnyLineHas(log, ": no host configured (offline)"));
    EXPECT_EQ(tw.client->InFlight(), 0u);
}

TEST_F(TelemetryClientTest, TheConfigUrlPutsItsPartsInOrderAndEncodesTheKey) {
    TelemetryWorld tw(service);
    auto* net = tw.StartClient();
    std::string base = "https://" + service->Host() + "/api/remote_config.jsp?player_id=dev1";
    // An empty key drops the whole key part instead of leaving "key=" behind. The ampersand and
    // the space become %26 and %20, since a bare ampersand would split the query into another
    // parameter.
    EXPECT_EQ(net->RemoteConfigUrl("abc"), base + "&key=abc&environment=RELEASED");
    EXPECT_EQ(net->RemoteConfigUrl(""), base + "&environment=RELEASED");
    EXPECT_EQ(net->RemoteConfigUrl("a&b c"), base + "&key=a%26b%20c&environment=RELEASED");
    net->eviroment = ZRNetWork::Evironment::DEV;
    EXPECT_EQ(net->RemoteConfigUrl("abc"), base + "&key=abc&environment=DEV");
}

TEST_F(TelemetryClientTest, ATransferWhoseClientObjectGoesIsCancelled) {
    net_test::SilentServer silent;
    TelemetryWorld tw(nullptr);
    auto* net = tw.StartClient();
    tw.frames.Step();
    bool called = false;
    net->Send(silent.Url(), "{}", false, [&](const platform::HttpResult&) { called = true; });
    // Exactly one transfer is the send just made, so nothing from Start is still running and the
    // later drop to zero can be traced to this send.
    EXPECT_EQ(tw.client->InFlight(), 1u);
    // Removing the game object takes the component with it. The silent server would keep the
    // transfer open, so its disappearance within two frames is a cancellation, and the callback
    // must not run.
    platform::Destroy(&net->gameObject());
    tw.frames.Step(2);
    EXPECT_EQ(tw.client->InFlight(), 0u);
    EXPECT_FALSE(called);
}

}  // namespace
