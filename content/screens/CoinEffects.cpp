/*
 * Hangs a coin burst under the camera, gives it a flat golden cylinder as the coin to spawn, and
 * aims it at the canvas's coin counter if there is one.
 */
#include "content/screens/CoinEffects.h"

#include "content/screens/UiCanvas.h"
#include "platform/input/Camera.h"
#include "platform/render/Renderer.h"
#include "screens/SpawnMoveCoin.h"
#include "screens/StoreCoin.h"

namespace content {

using namespace platform;

namespace {

Template WorldCoin() {
    return Template("WorldCoin", [](GameObject& g) {
        auto* face = g.AddComponent<Visual>();
        face->shape = PrimitiveShape::Cylinder;
        face->size = {0.35f, 0.05f, 0.35f};
        face->color = {1, 0.8f, 0.15f, 1};
    });
}

}  // namespace

EndlessRun::UiManager::SpawnMoveCoin* BuildWorldCoinBurst(Camera& cam, const UiCanvas& canvas) {
    GameObject* go = GameObject::Create("SpawnMoveCoin", &cam.gameObject());
    // Local to the camera, so the burst moves with it: half a unit down and five ahead.
    go->transform().SetLocalPosition({0, -0.5f, 5});
    auto* burst = go->AddComponent<EndlessRun::UiManager::SpawnMoveCoin>();
    burst->Cam = &cam;
    burst->intial = go;
    burst->CoinPrefab = WorldCoin();
    // Without a coin counter the burst is still built and returned, with its target left unset.
    if (EndlessRun::UiManager::StoreCoin* store = canvas.storeCoin) burst->target = store->parentSpawn;
    return burst;
}

}  // namespace content
