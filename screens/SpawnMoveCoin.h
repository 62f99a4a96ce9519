#pragma once
// The coin burst in the world rather than on the canvas: coins appear one after the other at a
// start point, hop a little, shrink while they fly to where `target` shows on the screen (at the
// burst's own depth in front of Cam), and vanish; then `target` pulses for timeInit seconds.
// Display only, like StoreCoin: no coin reaches the balance from here.
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/math/Vec.h"
#include "platform/ui/Graphic.h"

namespace EndlessRun::UiManager {

class SpawnMoveCoin : public platform::Component {
  public:
    static inline platform::Ref<SpawnMoveCoin> instance;

    // The object that pulses when the coins have arrived; a widget or a scene object.
    platform::Ref<platform::GameObject> target;
    // Where callBackSpawnMove starts its burst.
    platform::Ref<platform::GameObject> intial;
    platform::Template CoinPrefab;
    int _amountCoinSpawn = 8;
    float _timeMoveCoin = 0.6f;
    float _timeSpawnCoin = 0.05f;
    float timeInit = 1;
    platform::Ref<platform::Camera> Cam;
    // Not read: kept for the scene's settings.
    float speed = 0;
    int _amountCoin = 0;
    platform::Ref<platform::GameObject> parentSpawn;
    platform::Ref<platform::Text> txtCoin;
    std::function<float(float)> curve = [](float t) { return t; };

    void Awake() override;
    void OnDisable() override;

    // A burst from intial's position with nothing to run at the end.
    void callBackSpawnMove();
    // A burst from `initial` (world space); `onComplete` runs once the target's pulse is over.
    void StartCoinMove(platform::Vec3 initial, std::function<void()> onComplete);

  private:
    // Where the target shows, as a world point at the burst's depth; the burst's own position
    // when there is no target or camera.
    platform::Vec3 EndPoint() const;
    platform::Coroutine MoveCoin(platform::Vec3 initial, platform::Vec3 end, std::function<void()> onComplete);
    void Launch(platform::Vec3 initial, platform::Vec3 end);
};

}  // namespace EndlessRun::UiManager

using EndlessRun::UiManager::SpawnMoveCoin;
