#pragma once
// The world-space coin burst (SpawnMoveCoin), hung under the game camera a few units ahead of it
// so its coins show wherever the level is; they fly towards the coin counter of the canvas.
//
//   Main Camera/SpawnMoveCoin      the burst (its own position is where callBackSpawnMove starts)
namespace EndlessRun::UiManager {
class SpawnMoveCoin;
}
namespace platform {
class Camera;
}

namespace content {

struct UiCanvas;

EndlessRun::UiManager::SpawnMoveCoin* BuildWorldCoinBurst(platform::Camera& cam, const UiCanvas& canvas);

}  // namespace content
