#include "app/Player.h"

#include <cstdio>

#include "app/GameSession.h"
#include "app/ProgressBar.h"
#include "core/LoadMainScene.h"
#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "runner/CharacterNumberControl.h"

namespace app {
namespace {

bool MainSceneUp(GameSession& s) { return s.world().sceneManager().GetActiveScene().buildIndex() == 1; }

}  // namespace

int Play(const Options& options) {
    platform::Debug::SetEchoToStderr(false);
    GameSession session(options);
    if (!session.ok()) {
        std::fprintf(stderr, "quarrytide: %s\n", session.error().c_str());
        return 1;
    }
    ProgressBar bar(stdout, !options.quiet);
    if (!session.Boot()) return 1;
    bar.Line("loading...");
    if (!session.RunUntil([&] { return MainSceneUp(session); }, 60 * 30)) {
        std::fprintf(stderr, "quarrytide: the main scene did not come up\n");
        return 1;
    }
    bar.Line("level " + std::to_string(VariableSystem::currentLevel()));
    // Tap to start, then follow the crowd down the track.
    session.RunUntil([] { return false; }, 30);
    platform::Vec2 centre{360, 640};
    session.world().input().Press(centre);
    session.StepFrame();
    session.world().input().Release(centre);
    int lastRoad = -1;
    session.RunUntil(
        [&] {
            auto* crowd = platform::FindObjectOfType<CharacterNumberControl>();
            if (!crowd) return true;
            int road = static_cast<int>(crowd->transform().position().z / 20);
            if (road != lastRoad) {
                lastRoad = road;
                bar.Line("  road " + std::to_string(road) + ": crowd " + std::to_string(crowd->SoldierCount()));
            }
            return crowd->SoldierCount() == 0 || crowd->transform().position().z > 200;
        },
        60 * 120);
    session.Shutdown();
    bar.Finish();
    return 0;
}

}  // namespace app
