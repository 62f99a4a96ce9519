// The client's command line: its own options come out, the runner's keep their meaning.
#include <gtest/gtest.h>

#include "client/ClientOptions.h"

using client::ParseClientOptions;
using client::ShotMoment;

namespace {

TEST(ClientOptions, TakesItsOwnAndPassesTheRunnersOn) {
    auto p = ParseClientOptions({"--bot", "--fast", "--fresh", "--data-dir", "D", "--screenshot", "a.png",
                                 "--at", "20", "--screenshot", "b.png", "--at", "merge", "--levels", "2",
                                 "--window", "300x600"});
    ASSERT_TRUE(p.options) << p.error;
    const auto& o = *p.options;
    EXPECT_TRUE(o.bot);
    EXPECT_TRUE(o.game.fast);
    EXPECT_TRUE(o.game.fresh);
    EXPECT_EQ(o.game.dataDir, "D");
    EXPECT_EQ(o.game.levels, 2);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 600);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[0].at.kind, ShotMoment::Kind::Seconds);
    EXPECT_DOUBLE_EQ(o.screenshots[0].at.seconds, 20);
    EXPECT_EQ(o.screenshots[1].at.kind, ShotMoment::Kind::Merge);
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(ParseClientOptions({"--headless"}).options->headless);
}

TEST(ClientOptions, RefusesWhatCannotWork) {
    const std::vector<std::vector<std::string>> bad{
        {"--screenshot", "a.png"},                       // no moment
        {"--at", "20"},                                  // no file
        {"--screenshot", "a.png", "--at", "-1"},         // before the start
        {"--screenshot", "a.png", "--at", "soon"},       // not a moment
        {"--screenshot", "a.png", "--at", "merge"},      // a bot phase without the bot
        {"--screenshot", "a.png", "--screenshot", "b"},  // two files, one moment
        {"--window", "0x100"},
        {"--window", "wide"},
        {"--levels", "x"},  // the runner's own checks still apply
        {"--no-such-option"},
    };
    for (const auto& args : bad) {
        auto p = ParseClientOptions(args);
        EXPECT_FALSE(p.options) << args.front() << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(p.error.empty());
    }
}

}  // namespace
