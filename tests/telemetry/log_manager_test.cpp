/*
 * Checks the telemetry messages as the exact text that would go over the wire, then the hashing,
 * the limits of the pending queue and the conversion to and from dictionaries. LogManager calls
 * build a message, which takes the country, version and platform from NetManager and waits in
 * MessageQueue, where the tests read it. Both are static, so the fixture empties them around each
 * test and fixes the clock to make the timestamps predictable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "telemetry/CSMessage.h"
#include "telemetry/DictionaryUtils.h"
#include "telemetry/LogManager.h"
#include "telemetry/NetManager.h"

using namespace std::chrono;
using namespace std::chrono_literals;
using ZRNetWork::MessageQueue;
using ZRNetWork::NetManager;

namespace {

// Fixture for the message tests: an empty queue, no NetManager yet and a fixed clock with an
// offset from UTC.
class TelemetryLogManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MessageQueue::Clear();
        // Drops any manager left by an earlier test, so that the next use builds one with its
        // default identity.
        NetManager::Destroy();
        // Local wall clock 2024-05-10 12:00:00, two hours ahead of UTC.
        platform::Device::SetLocalOffset(120min);
        // 10:00 UTC plus the offset of 120 minutes gives the 12:00 local time.
        platform::Device::SetUtcNow(sys_days{2024y / May / 10} + 10h);
    }
    void TearDown() override {
        MessageQueue::Clear();
        NetManager::Destroy();
        platform::Device::Reset();
    }
    // at() throws for a missing message, so a report that was never queued fails the test instead
    // of reading past the end.
    static const std::string& Sent(size_t i) { return MessageQueue::Pending().at(i).body; }
    static nlohmann::ordered_json Body(size_t i) { return nlohmann::ordered_json::parse(Sent(i)); }
    // Changes the identity on the live manager, which affects messages built from then on.
    static void Identity(const char* country, const char* version, const char* platform) {
        NetManager::Instance().country = country;
        NetManager::Instance().version = version;
        NetManager::Instance().platform = platform;
    }
    platform::World world;
};

TEST_F(TelemetryLogManagerTest, TheThreeReportsHaveTheirExactWireBodies) {
    // Logged before Identity runs but read after it: the body still says EN, 1.0 and PC, so the
    // identity is fixed when the report is made.
    LogManager::LogLevel(12, LevelDifficulty::Easy, 37, PassLevelStatus::Fail, "Runmode");
    Identity("VN", "2.3.1", "android");
    LogManager::LogAds(AdsType::RewardedVideo, "getOnlineReward" + std::to_string(2), 9);
    // The item type goes out in lower case, "Hero_Card" becoming "hero_card", while the currency
    // keeps its capital.
    LogManager::LogResource(FlowType::sink, "Hero_Card", "Coin", 250, 4);

    ASSERT_EQ(MessageQueue::Pending().size(), 3u);
    EXPECT_EQ(MessageQueue::Pending()[0].event, "cs_level_log");
    // 1715342400000 is 2024-05-10 12:00 in milliseconds when read as UTC: clientTime carries the
    // local wall clock, two hours ahead of the true UTC instant.
    EXPECT_EQ(Sent(0),
              R"({"clientTime":1715342400000,"level":12,"difficulty":"easy","duration":37,"status":"fail",)"
              R"("where":"Runmode","country":"EN","version":"1.0","platform":"PC"})")
        << "built before the client started: its construction defaults";
    EXPECT_EQ(MessageQueue::Pending()[1].event, "cs_ad_log");
    EXPECT_EQ(Sent(1),
              R"({"clientTime":1715342400000,"sessionId":"","type":"RewardedVideo","adId":"","adSource":"",)"
              R"("adName":"","adWhere":"getOnlineReward2","level":9,"country":"VN","version":"2.3.1",)"
              R"("platform":"android"})");
    EXPECT_EQ(MessageQueue::Pending()[2].event, "cs_resource_log");
    EXPECT_EQ(
        Sent(2),
        R"({"clientTime":1715342400000,"flowType":"sink","itemType":"hero_card","itemId":"",)"
        R"("currency":"Coin","amount":250,"level":4,"country":"VN","version":"2.3.1","platform":"android"})");
}

// These texts are part of the wire format. The ad type keeps its capital letters while the other
// enumerations are lower case, and FailAfterPassed becomes one unbroken word.
TEST_F(TelemetryLogManagerTest, EnumerationsGoOutInTheirTextForms) {
    const std::pair<LevelDifficulty, const char*> difficulties[] = {{LevelDifficulty::Easy, "easy"},
                                                                    {LevelDifficulty::Normal, "normal"},
                                                                    {LevelDifficulty::Hard, "hard"},
                                                                    {LevelDifficulty::Hell, "hell"},
                                                                    {LevelDifficulty::God, "god"}};
    for (auto [d, text] : difficulties) EXPECT_STREQ(LogManager::Name(d), text);
    const std::pair<PassLevelStatus, const char*> statuses[] = {
        {PassLevelStatus::Fail, "fail"},
        {PassLevelStatus::Pass, "pass"},
        {PassLevelStatus::FailAfterPassed, "failafterpassed"},
        {PassLevelStatus::Repass, "repass"}};
    for (auto [s, text] : statuses) EXPECT_STREQ(LogManager::Name(s), text);
    EXPECT_STREQ(LogManager::Name(AdsType::Interstitial), "Interstitial");
    EXPECT_STREQ(LogManager::Name(FlowType::source), "source");
}

TEST_F(TelemetryLogManagerTest, TheRarerMessagesKeepTheirMemberOrder) {
    // Comparing whole strings means that a renamed, added or moved member fails, not just a wrong
    // value.
    ZRNetWork::CSLoadGameLog load(4200, 3);
    EXPECT_EQ(load.Body(), R"({"clientTime":1715342400000,"timeLoadGame":4200,"level":3})");
    ZRNetWork::CSUpdateAdLog update("s1", "open");
    EXPECT_EQ(update.Body(), R"({"clientTime":1715342400000,"sessionId":"s1","status":"open"})");
    CSNotifyUser notify;
    notify.request_id = "1715342400000abc";
    notify.timezone = "CET";
    EXPECT_EQ(
        notify.Body(),
        R"({"clientTime":1715342400000,"request_id":"1715342400000abc","player_id":"","player_name":"",)"
        R"("version":"","platform":"","country":"","timezone":"CET"})");
    // These two messages have no event name, and asking for one throws instead of returning an
    // empty text.
    EXPECT_THROW(notify.GetEvent(), std::logic_error);
    EXPECT_THROW(ZRNetWork::CSRemoteConfig{}.GetEvent(), std::logic_error);
}

TEST_F(TelemetryLogManagerTest, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    // The last input is one character but two bytes, C3 A9, so it tells hashing the encoded bytes
    // from hashing a character code.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // "é"
    };
    for (auto [in, md5] : cases) EXPECT_EQ(ZRNetWork::CSMessage::GenMD5Hash(in), md5) << in;
}

TEST_F(TelemetryLogManagerTest, TextThatIsNotUtf8IsReplacedAndTheJournalStaysBounded) {
    // The byte FF can't occur in UTF-8, and the json library by default throws when it has to
    // write such text. The report must be queued anyway, with a body that parses.
    LogManager::LogAds(AdsType::RewardedVideo, std::string("bad\xff"), 1);
    ASSERT_EQ(MessageQueue::Pending().size(), 1u);
    EXPECT_NO_THROW(Body(0));
    for (size_t i = 0; i < MessageQueue::kCapacity + 5; ++i)
        LogManager::LogAds(AdsType::Interstitial, "inter_Endgame", static_cast<int>(i));
    EXPECT_EQ(MessageQueue::Pending().size(), MessageQueue::kCapacity);
    // One message was already waiting, so 1 + kCapacity + 5 arrive in total and 6 are dropped. The
    // newest survives at the end with level kCapacity + 4, so the oldest ones make room.
    EXPECT_EQ(MessageQueue::Dropped(), 6u);
    EXPECT_EQ(Body(MessageQueue::kCapacity - 1)["level"], MessageQueue::kCapacity + 4);
}

}  // namespace

namespace {

TEST(TelemetryDictionaryTest, RecordsAndMessagesBecomeDictionariesAndBack) {
    using ZRNetWork::DictionaryUtils;
    ZRNetWork::RemoteConfigData target;
    // A value set by hand, so the check below shows that decoding leaves an absent member alone
    // instead of resetting it.
    target.data.Rate_indexShow = 9;
    // Push_indexShow gets text where a number belongs; the decoder skips that member, keeps its 20
    // and still takes the valid ones.
    DictionaryUtils::Decode(target,
                            {{"msg", "hi"}, {"data", {{"Ads_IndexShowAds", 3}, {"Push_indexShow", "x"}}}});
    EXPECT_EQ(target.msg, "hi");
    EXPECT_EQ(target.data.Ads_IndexShowAds, 3);
    EXPECT_EQ(target.data.Rate_indexShow, 9) << "absent members keep their values";
    EXPECT_EQ(target.data.Push_indexShow, 20) << "a wrongly typed one too";
    EXPECT_EQ(DictionaryUtils::encode(target)["data"]["Ads_IndexShowAds"], 3);

    ZRNetWork::CSUpdateAdLog update("s", "open");
    auto dict = DictionaryUtils::encode(update);
    // No fixed clock here, so the test checks that clientTime comes first and not what it holds.
    EXPECT_EQ(dict.begin().key(), "clientTime");
    EXPECT_EQ(dict["status"], "open");
    EXPECT_EQ(DictionaryUtils::MD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
