// The rising enemy formations are a curve that a player who merges well can follow: the bot, from
// a fresh store, passes every level up to 25 within a few attempts. About thirty levels a seed, so
// it runs in optimized builds only; scripts/difficulty-curve plays it over more seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

constexpr int kLastLevel = 25;
// Run losses on the track count too: a level may take a few tries, never a wall of them.
constexpr int kAttemptsPerLevel = 6;

// QT_CURVE_SEEDS="1,2,3" picks the seeds; two by default.
std::vector<uint64_t> Seeds() {
    std::vector<uint64_t> seeds;
    const char* env = std::getenv("QT_CURVE_SEEDS");
    std::stringstream list(env && *env ? env : "1,2");
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) seeds.push_back(std::stoull(item));
    return seeds;
}

TEST(DifficultyCurveTest, TheBotPassesLevel25WithinAFewAttemptsPerLevel) {
#ifndef NDEBUG
    GTEST_SKIP() << "plays about thirty levels a seed; run it in an optimized build";
#endif
    platform::Debug::SetEchoToStderr(false);
    for (uint64_t seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        const Options o = test_support::BotRun(dir, seed, kLastLevel * kAttemptsPerLevel);
        std::map<int, int> attempts;
        PlayHooks hooks;
        hooks.enough = [&](const RunReport& report) {
            const int level = report.levels.back().level;
            return VariableSystem::currentLevel() > kLastLevel || ++attempts[level] > kAttemptsPerLevel;
        };
        GameSession session(o);
        ASSERT_TRUE(session.ok()) << session.error();
        const PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
        const int reached = VariableSystem::currentLevel();
        session.Shutdown();

        std::string lines;
        for (const LevelRecord& r : out.report.levels) lines += FormatLine(r) + "\n";
        EXPECT_GT(reached, kLastLevel) << lines;
        for (const auto& [level, n] : attempts)
            EXPECT_LE(n, kAttemptsPerLevel) << "level " << level << "\n" << lines;
    }
    platform::Debug::SetEchoToStderr(true);
}

}  // namespace
