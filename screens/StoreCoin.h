#pragma once
// The coin counter and the burst of coin images that fly from a reward into it. Bursts are display
// only: coins reach the balance through VariableSystem::PlusCoin.
//
// A burst: _amountCoinSpawn coins appear at `parent` one after the other, hop a little, fly to the
// counter's icon (parentSpawn) and vanish; then the counter pulses for timeInit seconds.
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Vec.h"
#include "platform/ui/Graphic.h"

namespace EndlessRun::UiManager {

class StoreCoin : public platform::Component {
  public:
    static inline platform::Ref<StoreCoin> instance;

    platform::Ref<platform::Text> txtCoin;
    platform::Ref<platform::Text> txtCoinMrec;
    // Progress of the counting animation for an input from 0 to 1.
    std::function<float(float)> curve = [](float t) { return t; };
    float timeInit = 1;
    platform::Template coinSpawn;
    platform::Ref<platform::GameObject> parentSpawn;
    platform::Ref<platform::GameObject> parentSpawnMrec;
    platform::Vec3 _positionSpawn{};
    // Where the next burst starts; callers set it first.
    platform::Ref<platform::GameObject> parent;
    std::vector<float> _rangeRandom = std::vector<float>(1);
    platform::Vec2 _sizeDeltaOrigin{60, 60};
    int _amountCoin = 0;
    int _amountCoinSpawn = 10;
    float _timeMoveCoin = 0.6f;
    float _timeSpawnCoin = 0.05f;
    bool _isChaneText = false;

    // A medium-rectangle ad is up.
    static bool isMrec();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Both counters show the balance in its short form.
    void InitCoin();
    void Onclcick();
    void SpawnCoinRandomPosition();
    // One burst from `parent`.
    void SpawnCoinRoundPosition();
    // Counts the counter up (isIncress 1) or down (-1) by amountCoin over timeInit, then changes
    // the balance by that much.
    void SetCoin(int amountCoin, int isIncress);

  private:
    platform::Coroutine Burst(platform::Ref<platform::GameObject> from);
    void Launch(platform::GameObject& origin);
    void Land(platform::GameObject& coin);
    platform::Coroutine CountTo(int amountCoin, int isIncress);
};

}  // namespace EndlessRun::UiManager

using EndlessRun::UiManager::StoreCoin;
