/*
 * Checks that command-line words become typed options, and that a bad word yields no options and
 * an error naming the cause. Both tests call ParseOptions directly, so no program is started.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(AppOptionsTest, ParsesEveryOption) {
    auto r = ParseOptions({"--headless", "--levels", "20", "--seed", "42", "--fast", "--data-dir", "d",
                           "--fresh", "--json", "out.json", "--ads", "refuse", "--trace"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->levels, 20);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_TRUE(r.options->fast);
    EXPECT_TRUE(r.options->fresh);
    EXPECT_EQ(r.options->dataDir, "d");
    EXPECT_EQ(r.options->jsonFile, "out.json");
    EXPECT_EQ(r.options->adAnswer, "refuse");
    EXPECT_TRUE(r.options->trace);
}

TEST(AppOptionsTest, RejectsBadValuesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message is compared, so the wording around it is free to change.
        const char* fragment;
    };
    // Limits are tried from just outside: 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold. -99999999999 is beyond the int range too, but has to be reported as
    // negative, not as too large.
    for (const Case& c :
         {Case{{"--levels"}, "--levels"}, Case{{"--levels", "-3"}, "--levels"},
          Case{{"--levels", "3x"}, "--levels"}, Case{{"--seed", "abc"}, "--seed"},
          Case{{"--data-dir"}, "--data-dir"}, Case{{"--ads", "maybe"}, "--ads"}, Case{{"--ads"}, "--ads"},
          Case{{"--bogus"}, "unknown option"},
          // a whole number, but too large: say so rather than "needs a whole number"
          Case{{"--levels", "99999999999"},
               "--levels is 99999999999, more than the largest allowed, 2147483647"},
          Case{{"--seed", "18446744073709551616"}, "--seed is 18446744073709551616, more than the largest"},
          Case{{"--levels", "-99999999999"}, "--levels needs a whole number of 0 or more"},
          Case{{"--levels", ""}, "--levels needs a whole number"}}) {
        auto r = ParseOptions(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}
