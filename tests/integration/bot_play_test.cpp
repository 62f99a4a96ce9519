// The whole game played headless by the bot through the real screens, from a fresh store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ads/SX_Interface.h"
#include "app/AdCloser.h"
#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/LevelReport.h"
#include "app/Options.h"
#include "app/Player.h"
#include "core/VariableSystem.h"
#include "merge/FriendlyGridString.h"
#include "platform/log/Debug.h"
#include "screens/Formatting_Number.h"
#include "tests/app/temp_dir.h"
#include "tests/support/bot_run.h"

using namespace app;

namespace {

class BotPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameSession::StopRequested() = false;
        platform::Debug::SetEchoToStderr(false);
    }
    void TearDown() override {
        GameSession::StopRequested() = false;
        platform::Debug::SetEchoToStderr(true);
    }

    static Options Settings(const TempDir& dir, uint64_t seed, int levels, bool fresh = true) {
        Options o = test_support::BotRun(dir, seed, levels);
        o.fresh = fresh;
        return o;
    }

    // Plays in a session of its own; `prepare` runs on the opened store before the game boots.
    static PlayOutcome PlayFresh(const Options& o, const PlayHooks& hooks = {},
                                 const std::function<void()>& prepare = {}) {
        GameSession session(o);
        EXPECT_TRUE(session.ok()) << session.error();
        if (prepare) prepare();
        PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
        session.Shutdown();
        return out;
    }

    static std::string Lines(const RunReport& report) {
        std::string all;
        for (const LevelRecord& r : report.levels) all += FormatLine(r) + "\n";
        return all;
    }
};

bool EndedOnAResultScreen(const LevelRecord& r) {
    return r.outcome == Outcome::Victory || r.outcome == Outcome::DefeatOnGrid ||
           r.outcome == Outcome::LostOnRun;
}

}  // namespace

TEST_F(BotPlayTest, PlaysTheHandMadeLevelsAndGeneratedOnesWithTheCoinsAddingUp) {
    TempDir dir;
    const Options o = Settings(dir, 7, 40);
    PlayHooks hooks;
    // Three generated levels after the nine hand-made ones.
    hooks.enough = [](const RunReport&) { return VariableSystem::currentLevel() > 12; };
    // A level lost three times in a row is skipped, as a tester would, so that every level gets
    // played: the level number moves on before the third defeat's restart builds the next one.
    std::map<int, int> defeats;
    std::set<int> skipped;
    hooks.onFrame = [&](BotPhase phase, const LevelRecord& r) {
        const bool lost = r.outcome == Outcome::LostOnRun || r.outcome == Outcome::DefeatOnGrid;
        if (phase != BotPhase::Result || !lost || skipped.count(r.level)) return;
        if (defeats[r.level] == 2) {
            skipped.insert(r.level);
            VariableSystem::currentLevel(r.level + 1);
        }
    };
    auto enough = hooks.enough;
    hooks.enough = [&](const RunReport& report) {
        const LevelRecord& r = report.levels.back();
        if (r.outcome != Outcome::Victory) ++defeats[r.level];
        return enough(report);
    };
    GameSession session(o);
    ASSERT_TRUE(session.ok()) << session.error();
    const PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
    const uint64_t balance = VariableSystem::CoinBalance().value_or(0);
    session.Shutdown();

    ASSERT_TRUE(out.error.empty()) << out.error;
    const RunReport& report = out.report;
    const std::string lines = Lines(report);
    ASSERT_FALSE(report.levels.empty());
    EXPECT_EQ(out.exitCode, 0) << lines;

    std::set<int> levels;
    uint64_t victories = 0;
    for (size_t i = 0; i < report.levels.size(); ++i) {
        const LevelRecord& r = report.levels[i];
        SCOPED_TRACE(FormatLine(r));
        levels.insert(r.level);
        if (r.outcome == Outcome::Victory) {
            // A victory pays 600, 400 more for each one before it; an earned ad multiplies that
            // by the needle's zone, 2 to 5.
            const uint64_t base = 600 + 400 * victories++;
            if (r.ad == "granted") {
                EXPECT_EQ(r.reward % base, 0u);
                EXPECT_GE(r.reward / base, 2u);
                EXPECT_LE(r.reward / base, 5u);
            } else {
                EXPECT_EQ(r.reward, base);
            }
        }
        EXPECT_TRUE(EndedOnAResultScreen(r)) << lines;
        EXPECT_FALSE(r.choice.empty());
        if (r.outcome != Outcome::LostOnRun) {
            EXPECT_GT(r.crowdAtGrid, 0);
        }
        // Coins move only by what the result screen and the offers credited and what the units cost.
        EXPECT_EQ(r.coinsAfter + r.spent, r.coinsBefore + r.reward + r.OfferCoins());
        if (r.reward > 0) {
            const std::string shown = Formatting_Number::prettyCurrency(r.reward);
            EXPECT_TRUE(r.rewardShown.ends_with(shown)) << r.rewardShown << " for " << r.reward;
        }
        if (i + 1 < report.levels.size()) {
            const LevelRecord& next = report.levels[i + 1];
            // A victory moves on; any defeat plays the same level again, unless it was skipped.
            const bool movesOn =
                r.outcome == Outcome::Victory || (skipped.count(r.level) && next.level != r.level);
            EXPECT_EQ(next.level, r.level + (movesOn ? 1 : 0));
            // The home screen's gifts come in between.
            EXPECT_EQ(next.coinsBefore, r.coinsAfter + next.dailyGift + next.onlineReward);
        }
    }
    for (int level = 1; level <= 9; ++level) {
        EXPECT_TRUE(levels.count(level)) << "level " << level << "\n" << lines;
    }
    EXPECT_GT(*levels.rbegin(), 9) << lines;
    EXPECT_LE(skipped.size(), 6u) << "the bot should win most levels\n" << lines;
    // Both answers on the result screens, and merging on the grid, were played.
    auto any = [&](auto pred) { return std::any_of(report.levels.begin(), report.levels.end(), pred); };
    EXPECT_TRUE(any([](const LevelRecord& r) { return r.ad == "granted"; })) << lines;
    EXPECT_TRUE(any([](const LevelRecord& r) { return r.choice == "no-thanks"; })) << lines;
    EXPECT_TRUE(any([](const LevelRecord& r) { return r.merges > 0; })) << lines;

    const auto totals = report.totals();
    EXPECT_EQ(balance, totals.rewards + totals.homeRewards + totals.offerCoins - totals.spent) << lines;
    EXPECT_EQ(totals.coinsEnd, balance);
}

TEST_F(BotPlayTest, TheSameSeedPlaysTheSameGame) {
    // Generated levels draw their tracks from the seed; start at the first of them.
    auto play = [&](TempDir& dir) {
        return PlayFresh(Settings(dir, 11, 2), {}, [] { VariableSystem::currentLevel(10); });
    };
    TempDir first, second;
    const PlayOutcome a = play(first);
    const PlayOutcome b = play(second);
    ASSERT_TRUE(a.error.empty()) << a.error;
    ASSERT_EQ(a.report.levels.size(), 2u) << Lines(a.report);
    EXPECT_EQ(a.report.levels[0].level, 10);
    EXPECT_TRUE(a.report.levels == b.report.levels) << Lines(a.report) << "---\n" << Lines(b.report);
}

TEST_F(BotPlayTest, AGameStoppedInTheMergePhaseComesBackWithItsGrid) {
    TempDir dir;
    std::string saved;
    {
        PlayHooks hooks;
        // Stop like Ctrl-C once the bot has changed the grid on the pre-battle screen.
        hooks.onFrame = [](BotPhase phase, const LevelRecord& r) {
            if (phase == BotPhase::Merge && r.placed + r.merges > 0) GameSession::StopRequested() = true;
        };
        const Options o = Settings(dir, 3, 1);
        GameSession session(o);
        const PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
        ASSERT_TRUE(out.report.stopped) << Lines(out.report);
        ASSERT_EQ(out.report.levels.back().outcome, Outcome::Stopped);
        saved = VariableSystem::friendlyGridCharaterString();
        session.Shutdown();
    }
    GameSession::StopRequested() = false;

    FriendlyTokenGrid expected(5, std::vector<std::string>(4, "null"));
    DealFriendlyGridPieces(SplitFriendlyGridString(saved), expected);
    int units = 0;
    for (const auto& row : expected)
        for (const auto& token : row) units += token != "null";
    ASSERT_GT(units, 0) << saved;

    GameSession session(Settings(dir, 3, 1, /*fresh=*/false));
    ASSERT_TRUE(session.Boot());
    // The launch's app-open ad comes up over the loading bar, and a finger closes it.
    Finger finger(session.world().input());
    AdCloser closer(finger);
    ASSERT_TRUE(session.RunUntil(
        [&] {
            closer.Frame();
            return session.world().sceneManager().GetActiveScene().buildIndex() == 1;
        },
        60 * 30));
    session.RunUntil([] { return false; }, 5);
    EXPECT_EQ(VariableSystem::friendlyGridCharaterString(), saved);
    EXPECT_EQ(ReadGridTokens(), expected);
    session.Shutdown();
}

TEST_F(BotPlayTest, SteeringForTheBetterGatesBringsMoreSoldiersToTheGrid) {
    // The first hand-made level, with and without the finger on the road; the run ends at the grid.
    auto crowdAtGrid = [](bool steer) {
        TempDir dir;
        int crowd = 0;
        PlayHooks hooks;
        hooks.configureBot = [steer](BotConfig& c) { c.steer = steer; };
        hooks.onFrame = [&crowd](BotPhase phase, const LevelRecord& r) {
            if (phase != BotPhase::Merge) return;
            crowd = r.crowdAtGrid;
            GameSession::StopRequested() = true;
        };
        PlayFresh(Settings(dir, 5, 1), hooks);
        GameSession::StopRequested() = false;
        return crowd;
    };
    const int steered = crowdAtGrid(true);
    const int straight = crowdAtGrid(false);
    EXPECT_GT(straight, 0);
    EXPECT_GT(steered, straight);
}

TEST_F(BotPlayTest, ALevelStillEndsWhenTheRewardedAdIsRefusedOrMissing) {
    // Seed 1 takes the ad on the first result screen.
    ASSERT_TRUE(Bot::TakesAd(0, 1));
    for (const char* answer : {"refuse", "none"}) {
        SCOPED_TRACE(answer);
        TempDir dir;
        Options o = Settings(dir, 1, 1);
        o.adAnswer = answer;
        const PlayOutcome out = PlayFresh(o);
        ASSERT_EQ(out.report.levels.size(), 1u);
        const LevelRecord& r = out.report.levels.front();
        // The first level's run is easy; its battle ends on a screen with the ad offer.
        ASSERT_TRUE(r.outcome == Outcome::Victory || r.outcome == Outcome::DefeatOnGrid) << FormatLine(r);
        EXPECT_EQ(r.choice, "no-thanks");
        EXPECT_EQ(r.ad, "not granted");
        EXPECT_EQ(r.coinsAfter + r.spent, r.coinsBefore + r.reward);
    }
}
