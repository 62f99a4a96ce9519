#pragma once
// One shooter of a ranged enemy group. Its attack clip raises "SpawnBullet" at each shot.
#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"

class TrapEnemyRange;

class EnemyRunRange : public platform::Component, public platform::AnimationEventReceiver {
  public:
    platform::Template bullet;
    platform::Ref<platform::GameObject> Bullet_Prefab;  // the bullet in flight, if any
    platform::Ref<platform::GameObject> SpawnPos;       // muzzle
    platform::Ref<platform::GameObject> target;
    platform::Ref<TrapEnemyRange> trapEnemy;

    void SpawnBullet();
    void OnAnimationEvent(const platform::AnimationEvent& e) override;
};
