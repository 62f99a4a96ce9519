/*
 * Parses, stores and replaces the remote configuration record, and checks what is left in force
 * after good, damaged and failed input. A record lives in two places: in memory behind
 * RemoteConfigManager::Config(), and as JSON text in PlayerPrefs, from which it is read after
 * Forget(). Downloads are simulated by handing a finished HttpResult straight to NetManager, so no
 * network is involved. The manager, the preferences and the OnCallback subscribers outlive a
 * single test, which is why the fixture resets them on both sides of it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfigManager.h"

using platform::LogCapture;
using platform::PlayerPrefs;
using ZRNetWork::DataRemote;
using ZRNetWork::NetManager;
using ZRNetWork::ParseRemoteConfig;
using ZRNetWork::RemoteConfigData;
using ZRNetWork::RemoteConfigManager;

namespace {

// Compared as exact text with the stored record, so member order, the lack of spaces and number
// forms such as 10.0 and 0.4 all matter. A new field or a changed default in the record has to be
// repeated here. The adjacent raw literals join into one line.
constexpr const char* kDefaultsJson =
    R"({"code":"","msg":"","data":{"Rate_indexShow":6,"Rate_levelStartShow":2,"Push_Adr_isOpenShow":false,)"
    R"("Push_Adr_linkGame":"","Push_Adr_linkIcon":"","Push_Adr_nameGame":"","Push_Ios_isOpenShow":false,)"
    R"("Push_Ios_linkGame":"","Push_Ios_linkIcon":"","Push_Ios_nameGame":"","Push_indexShow":20,)"
    R"("Push_levelStartShow":15,"Ads_TimeAutoShow":0,"Ads_LevelStartAds":1,"Ads_IndexShowAds":1,)"
    R"("version_Adr":0.4,"version_IOS":0.1,"showAOAremote":false,"RefreshRateNativeAd":10.0}})";

class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after a test, so a leftover from either side cannot leak in. Clearing
    // OnCallback matters most: tests subscribe lambdas that hold a reference to a local counter,
    // and a later raise would write to a variable that no longer exists.
    static void Reset() {
        PlayerPrefs::Close();
        RemoteConfigManager::Forget();
        NetManager::OnCallback.Clear();
        NetManager::Destroy();
    }
    // Makes a completed transfer with status 200. A test for a failed one takes this result and
    // overwrites the status and the error flag.
    static platform::HttpResult Answer(std::string body) {
        platform::HttpResult r;
        r.url = "https://config.test/api/remote_config.jsp";
        r.responseCode = 200;
        r.text = std::move(body);
        return r;
    }
};

TEST_F(RemoteConfigTest, FirstLaunchHoldsAndStoresTheDefaults) {
    // This call has to come before the look into PlayerPrefs: nothing earlier in the test asks the
    // manager for a record, and asking is what gets the defaults stored.
    EXPECT_EQ(RemoteConfigManager::Config(), RemoteConfigData{});
    EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigManager::REMOTE_CONFIG_KEY), kDefaultsJson);
    const DataRemote& d = RemoteConfigManager::Config().data;
    EXPECT_EQ(d.Ads_IndexShowAds, 1);
    EXPECT_EQ(d.Ads_TimeAutoShow, 0) << "count mode";
}

TEST_F(RemoteConfigTest, ADownloadedRecordIsReadBackOnTheNextLaunch) {
    RemoteConfigData record;
    record.code = "200";
    record.data.Rate_indexShow = 9;
    // The quotes have to be escaped on writing and restored on reading. 1.25 is exact in binary,
    // so the float comparison below does not depend on rounding in the text.
    record.data.Push_Adr_linkGame = "market://details?id=\"x\"";
    record.data.version_Adr = 1.25f;
    record.data.showAOAremote = true;
    RemoteConfigManager::Config(record);
    RemoteConfigManager::Forget();  // a new launch
    EXPECT_EQ(RemoteConfigManager::Config(), record);
}

TEST_F(RemoteConfigTest, AnUnreadableStoredCopyIsKeptAsideAndTheDefaultsServe) {
    // The text stops in the middle of a member name. Loading it must copy the raw text to the
    // second key before the first one is overwritten with the defaults, or the damaged original
    // would be lost.
    PlayerPrefs::SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, R"({"data":{"Rate_index)");
    LogCapture log;
    EXPECT_EQ(RemoteConfigManager::Config(), RemoteConfigData{});
    EXPECT_TRUE(log.ContainsError("unreadable"));
    EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigManager::BROKEN_COPY_KEY), R"({"data":{"Rate_index)");
    EXPECT_EQ(PlayerPrefs::GetString(RemoteConfigManager::REMOTE_CONFIG_KEY), kDefaultsJson);
}

// One document and its expected outcome. The text in what also becomes the test's name, so it must
// stay unique and use just letters, digits and spaces. The last two fields are not looked at when
// ok is false.
struct ParseCase {
    const char* what;
    const char* text;
    bool ok;
    int indexShowAds;  // expected data.Ads_IndexShowAds
    int ignoredCount;  // members reported as kept at their default
};

class RemoteConfigParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RemoteConfigParseTest, BadMembersKeepTheirDefaults) {
    const ParseCase& c = GetParam();
    auto parsed = ParseRemoteConfig(c.text);
    EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
    // A refused document must give a reason; its record is not examined, so the parser is free to
    // leave anything there.
    if (!c.ok) {
        EXPECT_FALSE(parsed.error.empty());
        return;
    }
    EXPECT_EQ(parsed.record.data.Ads_IndexShowAds, c.indexShowAds);
    EXPECT_EQ(static_cast<int>(parsed.ignored.size()), c.ignoredCount);
    // Nothing but the named member moves away from its default.
    DataRemote expected;
    // Comparing the whole data block catches a bad value that was converted instead of ignored,
    // for instance a Rate_indexShow of 1.5 stored as 1.
    expected.Ads_IndexShowAds = c.indexShowAds;
    EXPECT_EQ(parsed.record.data, expected);
}

// Unknown and null members are not counted as ignored, while wrong types are, at the top level
// too: code plus five members of data make 6. 4294967297 is 2^32 + 1, so cutting it to 32 bits
// would give 1, the same as the default, and just the ignored count reveals the difference. 1e300
// fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfigDocuments, RemoteConfigParseTest,
    ::testing::Values(
        ParseCase{"empty object", "{}", true, 1, 0},
        ParseCase{"one member", R"({"data":{"Ads_IndexShowAds":2}})", true, 2, 0},
        ParseCase{"unknown and null members",
                  R"({"data":{"Ads_IndexShowAds":3,"New":1,"Rate_indexShow":null}})", true, 3, 0},
        ParseCase{
            "wrong types",
            R"({"code":5,"data":{"Ads_IndexShowAds":"2","Rate_indexShow":1.5,"Push_Adr_isOpenShow":1,"version_Adr":"x","Push_Adr_linkGame":[]}})",
            true, 1, 6},
        ParseCase{"integer out of range", R"({"data":{"Ads_IndexShowAds":4294967297}})", true, 1, 1},
        ParseCase{"float out of range", R"({"data":{"Ads_IndexShowAds":2,"version_IOS":1e300}})", true, 2, 1},
        ParseCase{"data not an object", R"({"data":[1,2]})", true, 1, 1},
        ParseCase{"truncated", R"({"data":{"Ads_IndexShowAds":2)", false, 0, 0},
        ParseCase{"garbage", "\xff\xfe<html>data</html>", false, 0, 0},
        ParseCase{"not an object", R"(["data"])", false, 0, 0}),
    [](const auto& p) {
        std::string n = p.param.what;
        // GoogleTest does not accept spaces in parameterized test names.
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(RemoteConfigTest, OnlyADocumentWithDataReplacesTheRecordAndRaisesOnce) {
    int raised = 0;
    NetManager::OnCallback.Subscribe([&] { ++raised; });
    NetManager& net = NetManager::Instance();

    // An empty object parses without error, as the table above shows, yet it carries no data and
    // so must neither replace the record nor raise the callback.
    net.CallbackSuccess(Answer("{}"));
    net.CallbackSuccess(Answer(""));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(RemoteConfigManager::Config(), RemoteConfigData{});

    net.CallbackSuccess(Answer(R"({"data":{"Ads_IndexShowAds":2}})"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(RemoteConfigManager::Config().data.Ads_IndexShowAds, 2);
    // The download must reach the stored text as well as memory, or the next launch would go back
    // to the older record.
    EXPECT_NE(PlayerPrefs::GetString(RemoteConfigManager::REMOTE_CONFIG_KEY).find(R"("Ads_IndexShowAds":2)"),
              std::string::npos);
}

TEST_F(RemoteConfigTest, ABrokenOrFailedDownloadKeepsTheRecordInForce) {
    RemoteConfigData held;
    // 4 differs from the default 1 and from the 2 in the broken download, so the final comparison
    // tells apart a kept, a reset and a wrongly replaced record.
    held.data.Ads_IndexShowAds = 4;
    RemoteConfigManager::Config(held);
    int raised = 0;
    NetManager::OnCallback.Subscribe([&] { ++raised; });
    LogCapture log;

    NetManager::Instance().CallbackSuccess(Answer(R"({"data":{"Ads_IndexShowAds":2)"));
    EXPECT_TRUE(log.ContainsError("Remote config refused"));
    auto fail = Answer("Internal error");
    fail.isHttpError = true;
    fail.responseCode = 500;
    NetManager::Instance().CallbackFail(fail);
    EXPECT_TRUE(log.Contains("failed remote callback: Internal error"));

    EXPECT_EQ(raised, 0);
    EXPECT_EQ(RemoteConfigManager::Config(), held);
}

TEST_F(RemoteConfigTest, WrongTypedMembersAreLoggedAndTheRestArrives) {
    LogCapture log;
    // One bad member does not sink the document: 2 is taken over, while the string "9" is not
    // converted and Rate_indexShow stays at its default of 6.
    NetManager::Instance().CallbackSuccess(Answer(R"({"data":{"Ads_IndexShowAds":2,"Rate_indexShow":"9"}})"));
    EXPECT_EQ(RemoteConfigManager::Config().data.Ads_IndexShowAds, 2);
    EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 6);
    EXPECT_TRUE(log.Contains("data.Rate_indexShow: expected an integer, got string"));
}

}  // namespace
