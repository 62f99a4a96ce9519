#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/SdkCallLog.h"

using platform::sdk::SdkCall;
using platform::sdk::SdkCallLog;

// A long session records calls for hours: the log keeps the newest ones, in order, and says how
// many it let go, so its memory stays flat.
TEST(SdkCallLogTest, KeepsTheNewestCallsInOrderAndCountsWhatItDropped) {
    SdkCallLog log;
    const size_t total = SdkCallLog::kKept * 5 + 7;
    for (size_t i = 0; i < total; ++i) log.Record(SdkCall{double(i), "mediation", "Load", "", std::to_string(i)});

    ASSERT_LE(log.Entries().size(), 2 * SdkCallLog::kKept);
    EXPECT_GE(log.Entries().size(), SdkCallLog::kKept);
    EXPECT_EQ(log.Dropped() + log.Entries().size(), total);
    EXPECT_EQ(log.Entries().back().detail, std::to_string(total - 1));
    EXPECT_EQ(log.Entries().front().detail, std::to_string(log.Dropped()));

    log.Clear();
    EXPECT_EQ(log.Dropped(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}
