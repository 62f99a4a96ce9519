// The first fifteen levels from a fresh store, played by the bot through the real screens: the
// merge tutorial, both support flyers with their offers, the hero cards and the new heroes; and
// the bonus boxes, which only a store with index_Key above 2 reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/LevelReport.h"
#include "app/Options.h"
#include "app/Player.h"
#include "core/VariableSystem.h"
#include "platform/log/Debug.h"
#include "tests/app/temp_dir.h"
#include "tests/support/bot_run.h"

using namespace app;

namespace {

// The robot comes after three lost fights in a row; the bot wins its fights, so before this level
// the store is set as a player's who has just lost three.
constexpr int kAfterThreeDefeats = 6;

TEST(ExtrasPlayTest, TheFirstFifteenLevelsMeetTheTutorialBothFlyersAndTheCards) {
    platform::Debug::SetEchoToStderr(false);
    GameSession::StopRequested() = false;
    TempDir dir;
    const Options o = test_support::BotRun(dir, 5, 40);

    PlayHooks hooks;
    std::set<int> stagesSeen;
    bool defeatsSet = false;
    std::map<int, int> defeats;
    hooks.onFrame = [&](BotPhase phase, const LevelRecord& r) {
        stagesSeen.insert(VariableSystem::currentTutorialStage());
        if (phase == BotPhase::Home && r.level == kAfterThreeDefeats && !defeatsSet) {
            defeatsSet = true;
            VariableSystem::Index_Lose(3);
        }
        // A level lost three times in a row is skipped, as a tester would.
        const bool lost = r.outcome == Outcome::LostOnRun || r.outcome == Outcome::DefeatOnGrid;
        if (phase == BotPhase::Result && lost && defeats[r.level] == 2) {
            defeats[r.level] = 3;
            VariableSystem::currentLevel(r.level + 1);
        }
    };
    hooks.enough = [&](const RunReport& report) {
        const LevelRecord& r = report.levels.back();
        if (r.outcome != Outcome::Victory && defeats[r.level] < 3) ++defeats[r.level];
        return VariableSystem::currentLevel() > 15;
    };
    GameSession session(o);
    ASSERT_TRUE(session.ok()) << session.error();
    const PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
    const uint64_t balance = VariableSystem::CoinBalance().value_or(0);
    const int stage = VariableSystem::currentTutorialStage();
    session.Shutdown();
    platform::Debug::SetEchoToStderr(true);

    ASSERT_TRUE(out.error.empty()) << out.error;
    const RunReport& report = out.report;
    std::string lines;
    for (const LevelRecord& r : report.levels) lines += FormatLine(r) + "  " + ToJson(r).dump() + "\n";
    EXPECT_EQ(out.exitCode, 0) << lines;
    ASSERT_FALSE(report.levels.empty());
    EXPECT_EQ(report.levels.front().level, 1);
    EXPECT_GE(report.levels.back().level, 15) << lines;

    // The tutorial: a merge lesson, a move lesson, then done; flyers only after it.
    EXPECT_TRUE(stagesSeen.count(0) && stagesSeen.count(1)) << lines;
    EXPECT_GE(stage, 2);
    std::map<std::string, int> flyers, offers;
    for (const LevelRecord& r : report.levels) {
        SCOPED_TRACE(FormatLine(r));
        ++flyers[r.flyer];
        for (const OfferTaken& offer : r.offers) ++offers[offer.offer];
        if (!r.flyer.empty()) {
            EXPECT_GE(r.tutorialStage, 2);
        }
        EXPECT_EQ(r.bonusBoxes, 0) << "nothing in play raises index_Key";
        // Coins move only by what the result screen and the offers credited and what units cost.
        EXPECT_EQ(r.coinsAfter + r.spent, r.coinsBefore + r.reward + r.OfferCoins());
        for (const OfferTaken& offer : r.offers) {
            const std::string from = offer.offer == "extra coins"     ? "plane"
                                     : offer.offer == "reinforcement" ? "robot"
                                                                      : r.flyer;
            EXPECT_EQ(r.flyer, from) << offer.offer;
        }
    }
    EXPECT_GE(flyers["plane"], 1) << lines;
    EXPECT_GE(flyers["robot"], 1) << lines;
    EXPECT_GE(offers["extra coins"], 1) << lines;
    EXPECT_GE(offers["reinforcement"], 1) << lines;
    EXPECT_GE(offers["new hero"], 2) << "the free first one and a paid one\n" << lines;
    EXPECT_TRUE(std::any_of(report.levels.begin(), report.levels.end(), [](const LevelRecord& r) {
        return r.cardScreen;
    })) << lines;

    const auto totals = report.totals();
    EXPECT_EQ(totals.coinsStart, 0u);
    EXPECT_EQ(balance, totals.rewards + totals.homeRewards + totals.offerCoins - totals.spent) << lines;
}

// Nothing in the game raises index_Key; a store that holds 3 (written by hand, or kept from an
// older build) sends every result screen to the bonus boxes instead of the next round.
TEST(ExtrasPlayTest, AStoreWithIndexKeyAboveTwoEndsEveryLevelAtTheBonusBoxes) {
    platform::Debug::SetEchoToStderr(false);
    GameSession::StopRequested() = false;
    TempDir dir;
    const Options o = test_support::BotRun(dir, 3, 3);

    PlayHooks hooks;
    hooks.onFrame = [](BotPhase phase, const LevelRecord&) {
        if (phase == BotPhase::Home && VariableSystem::index_Key() != 3) VariableSystem::index_Key(3);
    };
    GameSession session(o);
    ASSERT_TRUE(session.ok()) << session.error();
    const PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
    const uint64_t balance = VariableSystem::CoinBalance().value_or(0);
    const int level = VariableSystem::currentLevel();
    session.Shutdown();
    platform::Debug::SetEchoToStderr(true);

    ASSERT_TRUE(out.error.empty()) << out.error;
    const RunReport& report = out.report;
    std::string lines;
    for (const LevelRecord& r : report.levels) lines += FormatLine(r) + "  " + ToJson(r).dump() + "\n";
    EXPECT_EQ(out.exitCode, 0) << lines;
    ASSERT_EQ(report.levels.size(), 3u) << lines;
    int victories = 0;
    for (const LevelRecord& r : report.levels) {
        SCOPED_TRACE(FormatLine(r));
        EXPECT_NE(r.outcome, Outcome::Stuck) << r.stuckIn;
        victories += r.outcome == Outcome::Victory;
        EXPECT_EQ(r.bonusBoxes, 3) << "every box, after every result screen";
        EXPECT_EQ(r.bonusBoxCoins, 500u + 1000u + 2500u);
        // The boxes show coins and credit none.
        EXPECT_EQ(r.coinsAfter + r.spent, r.coinsBefore + r.reward + r.OfferCoins());
    }
    EXPECT_EQ(level, 1 + victories) << "the boxes' continue goes on to the next round";
    const auto totals = report.totals();
    EXPECT_EQ(balance, totals.rewards + totals.homeRewards + totals.offerCoins - totals.spent) << lines;
}

}  // namespace
