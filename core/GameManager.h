#pragma once
// The level loader: builds level n, either one of the hand-made levels or a generated track with
// the arena at its end and the level's enemy formation on the merge grid.
#include <span>
#include <vector>
#include "core/SharedInstance.h"

#include "merge/EnemyDataSO.h"
#include "platform/engine/Engine.h"

class GameManager : public platform::Component {
  public:
    static inline platform::Ref<GameManager> instance;

    // Level n (1-based) uses entry n - 1 while n is not above the list's length.
    std::vector<platform::Template> first9Level;
    // Enemy formation of level n is entry n - 1; generated levels past the end use the last one.
    EnemyDataSO::List enemyDataSOList;
    // Switched on once when the scene starts.
    std::vector<platform::Ref<platform::GameObject>> defaultPlatform;
    // Weights of the world bend: left, straight, right.
    std::vector<float> arr{25, 50, 25};

    void Awake() override { SharedInstance::Register(instance, this); }
    // Logs the system language, builds the current level and switches the default platforms on.
    void Start() override;

    void LoadLevel(int level);
    void ActiveDefaultMap();

    // Weighted random index: r = sum of the weights x a uniform number from 0 to 1; the first i
    // with r < weights[i], taking weights[i] off r after each miss; the last index when none is.
    // -1 for no weights.
    static int Choose(std::span<const float> weights);
    static int Choose(std::span<const float> weights, float random01);

    // The merge grid stands this far in front of the arena.
    static constexpr float kGridBeforeArena = 2.4f;

  private:
    void LoadGeneratedLevel(int index);
    void LoadHandMadeLevel(int index);
    void GiveEnemyFormation(int index);
};
