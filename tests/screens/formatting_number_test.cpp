#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "screens/Formatting_Number.h"

namespace {

TEST(ScreensPrettyCurrency, ShortFormOfCoinAmounts) {
    struct Case {
        uint64_t cash;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1K"},
        {1050, "1.1K"},
        {1234, "1.2K"},
        {1250, "1.3K"},  // a true half goes up
        {1500, "1.5K"},
        {12345, "12.3K"},
        {999500, "999.5K"},
        {999999, "1,000K"},  // 999.999 is within a millionth of 1000: no decimal, rounded up
        {1000000, "1M"},
        {2000000, "2M"},
        {12345678, "12.3M"},
        {999999999, "1,000M"},
        {1000000000, "1B"},
        {1000000000000, "1T"},
        {1000000000000000, "1Q"},
        {1000000000000000000, "1Qu"},
        {std::numeric_limits<uint64_t>::max(), "18.4Qu"},  // "S" is never reached
    };
    for (const Case& c : cases) EXPECT_EQ(Formatting_Number::prettyCurrency(c.cash), c.text) << c.cash;
}

}  // namespace
