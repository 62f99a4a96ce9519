// The bot plays whole levels against the simulated ad networks: half-filled and empty ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LevelReport.h"
#include "app/Options.h"
#include "app/Player.h"
#include "platform/log/Debug.h"
#include "tests/app/temp_dir.h"
#include "tests/support/bot_run.h"

using namespace app;

namespace {

struct AdRun {
    PlayOutcome out;
    // SDK callbacks by the level being played, and those of the launch before the first one.
    std::vector<std::vector<std::string>> callbacks;
    std::vector<std::string> launch;
};

AdRun Play(const std::string& ads, uint64_t seed, int levels,
           const std::function<void(BotConfig&)>& configure = {}) {
    TempDir dir;
    Options o = test_support::BotRun(dir, seed, levels);
    o.adAnswer = ads;
    AdRun run;
    bool playing = false;
    PlayHooks hooks;
    hooks.configureBot = configure;
    hooks.onFrame = [&](BotPhase, const LevelRecord&) {
        if (!playing) run.callbacks.emplace_back();
        playing = true;
    };
    hooks.enough = [&](const RunReport&) {
        playing = false;
        return false;
    };
    hooks.onSdkCall = [&](const platform::sdk::SdkCall& c) {
        if (!c.callback) return;
        std::string op = c.op + (c.detail == "error" ? " error" : "");
        if (playing)
            run.callbacks.back().push_back(std::move(op));
        else if (run.callbacks.empty())
            run.launch.push_back(std::move(op));
    };
    GameSession session(o);
    EXPECT_TRUE(session.ok()) << session.error();
    run.out = PlayLevels(session, o, nullptr, hooks);
    session.Shutdown();
    return run;
}

int CountEnding(const std::vector<std::string>& ops, std::initializer_list<std::string_view> tails) {
    int n = 0;
    for (const std::string& op : ops)
        for (std::string_view t : tails)
            if (op.size() >= t.size() && op.compare(op.size() - t.size(), t.size(), t) == 0 &&
                op.find("Banner") == std::string::npos && op.find("MRec") == std::string::npos)
                ++n;
    return n;
}

class BotAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameSession::StopRequested() = false;
        platform::Debug::SetEchoToStderr(false);
    }
    void TearDown() override { platform::Debug::SetEchoToStderr(true); }
};

TEST_F(BotAdsTest, EveryLevelEndsWithHalfFilledOrEmptyNetworksAndTheCountsMatchTheSdkCalls) {
    for (const char* ads : {"fill=0.5", "none"}) {
        SCOPED_TRACE(ads);
        const AdRun run = Play(ads, 3, 4);
        ASSERT_TRUE(run.out.error.empty()) << run.out.error;
        EXPECT_EQ(run.out.exitCode, 0);
        const auto& levels = run.out.report.levels;
        ASSERT_EQ(levels.size(), 4u);
        ASSERT_EQ(run.callbacks.size(), levels.size());
        int shown = 0, closed = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            const LevelRecord& r = levels[i];
            SCOPED_TRACE(FormatLine(r));
            EXPECT_TRUE(r.outcome == Outcome::Victory || r.outcome == Outcome::DefeatOnGrid ||
                        r.outcome == Outcome::LostOnRun);
            const auto& ops = run.callbacks[i];
            EXPECT_EQ(r.ads.shown, CountEnding(ops, {"DisplayedEvent", ".Opened"}));
            EXPECT_EQ(r.ads.failed, CountEnding(ops, {"LoadFailedEvent", "DisplayFailedEvent",
                                                      ".FailedToShow", "Ad.Answer error"}));
            EXPECT_EQ(r.ads.rewarded, CountEnding(ops, {"ReceivedRewardEvent"}));
            // An earned result-screen ad is one of the rewards (home-screen gifts may take more).
            EXPECT_GE(r.ads.rewarded, r.ad == "granted" ? 1 : 0);
            EXPECT_LE(r.ads.rewarded, r.ads.shown);
            EXPECT_GE(r.ads.requested, r.choice == "accept" ? 1 : 0);
            shown += r.ads.shown;
            closed += r.adsClosed;
        }
        // Every ad that came up was closed by the bot's finger; a launch ad that does not stop
        // the game (a backup app-open ad) may still be up when the first level begins.
        const int launchShown = CountEnding(run.launch, {"DisplayedEvent", ".Opened"});
        EXPECT_LE(closed, shown + launchShown);
        EXPECT_GE(closed, shown);
        if (std::string(ads) == "none") {
            EXPECT_EQ(shown, 0);
        }
    }
}

TEST_F(BotAdsTest, EndOfLevelInterstitialsAfterALostRunAndAfterABattleAreClosedAndPlayGoesOn) {
    // Running down the middle loses some runs on the track; every level ends with the
    // end-of-level check, which with filled networks shows an interstitial each time.
    const AdRun run = Play("grant", 2, 10, [](BotConfig& c) { c.steer = false; });
    ASSERT_TRUE(run.out.error.empty()) << run.out.error;
    EXPECT_EQ(run.out.exitCode, 0);
    const auto& levels = run.out.report.levels;
    ASSERT_EQ(run.callbacks.size(), levels.size());
    int afterLostRun = 0, afterBattle = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRecord& r = levels[i];
        SCOPED_TRACE(FormatLine(r));
        ASSERT_NE(r.outcome, Outcome::Stuck) << r.stuckIn;
        const int inters = CountEnding(run.callbacks[i], {"OnInterstitialDisplayedEvent"});
        EXPECT_GE(inters, 1) << "every level ends with an interstitial";
        EXPECT_GE(r.adsClosed, r.ads.shown);
        (r.outcome == Outcome::LostOnRun ? afterLostRun : afterBattle) += inters;
    }
    EXPECT_GE(afterLostRun, 1);
    EXPECT_GE(afterBattle, 1);
}

TEST_F(BotAdsTest, TheSameSeedGivesTheSameAdAnswersAndTheSameReport) {
    const AdRun a = Play("fill=0.5", 8, 3);
    const AdRun b = Play("fill=0.5", 8, 3);
    EXPECT_EQ(a.out.report.levels, b.out.report.levels);
    EXPECT_EQ(a.callbacks, b.callbacks);
}

}  // namespace
