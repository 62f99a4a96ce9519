#pragma once
// Melee enemy group on the track: it stops the crowd, walks up to it and trades one enemy for one
// soldier until one side is gone.
#include "platform/engine/Engine.h"

class GroupEnemyRun : public platform::Component {
  public:
    bool isTriggered = false;
    int numberEnemy = 0;
    float destinyPopulation = 1;
    platform::Template enemyPrefab;
    float combatTime = 2;
    float timeDelayToCombat = 1.5f;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void SpawnEnemy();
    void triggerPlayerAttack();
    platform::Vec3 CharacterPosition(int posNumber) const;
    platform::Coroutine DelayFight();
};
