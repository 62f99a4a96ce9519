#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "telemetry/CSMessage.h"
#include "telemetry/LogManager.h"

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

class TelemetryLogManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ZRNetWork::MessageQueue::Clear();
        // Local wall clock 2024-05-10 12:00:00, two hours ahead of UTC.
        platform::Device::SetLocalOffset(120min);
        platform::Device::SetUtcNow(sys_days{2024y / May / 10} + 10h);
    }
    void TearDown() override {
        ZRNetWork::MessageQueue::Clear();
        platform::Device::Reset();
    }
    static nlohmann::ordered_json Body(size_t i) {
        return nlohmann::ordered_json::parse(ZRNetWork::MessageQueue::Pending().at(i).body);
    }
    static std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
        std::vector<std::string> out;
        for (const auto& [k, v] : j.items()) out.push_back(k);
        return out;
    }
    static constexpr int64_t kLocalNoonMs = 1715342400000;  // 2024-05-10T12:00:00 read as UTC
};

TEST_F(TelemetryLogManagerTest, LevelReportIsFlatJsonInFieldOrderWithLowerCaseNames) {
    LogManager::LogLevel(12, LevelDifficulty::Easy, 37, PassLevelStatus::Fail, "Runmode");
    LogManager::LogLevel(3, LevelDifficulty::God, 5, PassLevelStatus::FailAfterPassed, "Mergemode");
    ASSERT_EQ(ZRNetWork::MessageQueue::Pending().size(), 2u);
    EXPECT_EQ(ZRNetWork::MessageQueue::Pending()[0].event, "cs_level_log");
    EXPECT_EQ(ZRNetWork::MessageQueue::Pending()[0].body,
              R"({"clientTime":1715342400000,"level":12,"difficulty":"easy","duration":37,"status":"fail",)"
              R"("where":"Runmode","country":"EN","version":"1.0","platform":"PC"})");
    auto second = Body(1);
    EXPECT_EQ(second["difficulty"], "god");
    EXPECT_EQ(second["status"], "failafterpassed");
}

TEST_F(TelemetryLogManagerTest, AdReportKeepsTheTypeNameAndCarriesTheClientIdentity) {
    std::string saved = ZRNetWork::ClientInfo::country;
    ZRNetWork::ClientInfo::country = "VN";
    LogManager::LogAds(AdsType::RewardedVideo, "getOnlineReward" + std::to_string(2), 9);
    ZRNetWork::ClientInfo::country = saved;
    LogManager::LogAds(AdsType::Interstitial, "inter_Endgame", 4);

    ASSERT_EQ(ZRNetWork::MessageQueue::Pending().size(), 2u);
    EXPECT_EQ(ZRNetWork::MessageQueue::Pending()[0].event, "cs_ad_log");
    auto rewarded = Body(0);
    EXPECT_EQ(Keys(rewarded),
              (std::vector<std::string>{"clientTime", "sessionId", "type", "adId", "adSource", "adName",
                                        "adWhere", "level", "country", "version", "platform"}));
    EXPECT_EQ(rewarded["clientTime"], kLocalNoonMs);
    EXPECT_EQ(rewarded["type"], "RewardedVideo");
    EXPECT_EQ(rewarded["adWhere"], "getOnlineReward2");
    EXPECT_EQ(rewarded["level"], 9);
    EXPECT_EQ(rewarded["sessionId"], "");
    EXPECT_EQ(rewarded["country"], "VN") << "identity is copied when the report is built";
    EXPECT_EQ(Body(1)["type"], "Interstitial");
    EXPECT_EQ(Body(1)["country"], "EN");
}

TEST_F(TelemetryLogManagerTest, TextThatIsNotUtf8IsReplacedAndTheQueueStaysBounded) {
    LogManager::LogAds(AdsType::RewardedVideo, std::string("bad\xff"), 1);
    ASSERT_EQ(ZRNetWork::MessageQueue::Pending().size(), 1u);
    EXPECT_NO_THROW(Body(0));
    for (size_t i = 0; i < ZRNetWork::MessageQueue::kCapacity + 5; ++i)
        LogManager::LogAds(AdsType::Interstitial, "inter_Endgame", static_cast<int>(i));
    EXPECT_EQ(ZRNetWork::MessageQueue::Pending().size(), ZRNetWork::MessageQueue::kCapacity);
    EXPECT_EQ(ZRNetWork::MessageQueue::Dropped(), 6u);
    EXPECT_EQ(Body(ZRNetWork::MessageQueue::kCapacity - 1)["level"], ZRNetWork::MessageQueue::kCapacity + 4);
}

}  // namespace
