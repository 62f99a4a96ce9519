#pragma once
// Ranged enemy group: it holds the crowd in front of its shooters. The crowd kills the shooters
// one by one while the group kills a fixed number of soldiers on its own clock.
#include <vector>

#include "platform/engine/Engine.h"

class TrapEnemyRange : public platform::Component {
  public:
    bool isTriggered = false;
    platform::Ref<platform::GameObject> target;
    int numberEnemy = 0;
    float destinyPopulation = 1;
    platform::Template enemyPrefab;
    float timeDelayToCombat = 1.5f;
    float combatTime = 2;
    int playerNumberKill = 0;
    std::vector<platform::Ref<platform::GameObject>> lst_enemy;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void SpawnEnemy();
    platform::Vec3 CharacterPosition(int posNumber) const;
    platform::Coroutine DelayFight();
    platform::Coroutine DelayKillPlayer();
};
