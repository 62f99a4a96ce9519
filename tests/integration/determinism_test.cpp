// Same seed, same game, down to every pose: a fixed bot run hashed every few frames and compared
// with the value checked in below. Both CI builds (optimised and sanitizer) must get it.
//
// When a change alters play on purpose, the failure prints the new value: check that the change
// explains it, then replace kGolden (and say so in the commit).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Player.h"
#include "merge/GridManager.h"
#include "platform/engine/StateHash.h"
#include "platform/log/Debug.h"
#include "runner/CharacterNumberControl.h"
#include "tests/app/temp_dir.h"
#include "tests/support/bot_run.h"

using namespace app;

namespace {

constexpr uint64_t kGolden = 0x045024259f0a0bd3;
constexpr long kEvery = 30;  // frames between samples

void AddGrid(platform::StateHash& h) {
    const GridManager* grid = GridManager::instance.Get();
    h.Add(static_cast<uint64_t>(grid != nullptr));
    if (!grid) return;
    for (const auto& row : grid->gridFriendly)
        for (const auto& tile : row) {
            const GridFriendly* t = tile.Get();
            h.Add(t && !t->IsEmpty() ? std::string_view(t->currentCharacter->name()) : std::string_view("-"));
        }
}

TEST(DeterminismTest, AFixedBotRunHashesToTheCheckedInValue) {
    platform::Debug::SetEchoToStderr(false);
    GameSession::StopRequested() = false;
    TempDir dir;
    const Options o = test_support::BotRun(dir, 11, 3);

    platform::StateHash hash;
    long frame = 0, samples = 0;
    PlayHooks hooks;
    hooks.onFrame = [&](BotPhase, const LevelRecord&) {
        if (++frame % kEvery) return;
        ++samples;
        hash.Add(static_cast<uint64_t>(frame));
        hash.AddPoses(platform::World::Current());
        const CharacterNumberControl* crowd = platform::FindObjectOfType<CharacterNumberControl>();
        hash.Add(static_cast<uint64_t>(crowd ? crowd->SoldierCount() + 1 : 0));
        AddGrid(hash);
    };
    GameSession session(o);
    ASSERT_TRUE(session.ok()) << session.error();
    const PlayOutcome out = PlayLevels(session, o, nullptr, hooks);
    session.Shutdown();
    platform::Debug::SetEchoToStderr(true);

    ASSERT_TRUE(out.error.empty()) << out.error;
    ASSERT_EQ(out.report.levels.size(), 3u);
    EXPECT_GT(samples, 100) << "the run is long enough to mean something";
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016" PRIx64, hash.value());
    EXPECT_EQ(hash.value(), kGolden) << "state hash " << shown << " over " << samples << " samples";
}

}  // namespace
