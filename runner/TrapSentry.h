#pragma once
// Sentry turret: it holds the crowd in front of it for a fixed time and kills a set number of
// soldiers meanwhile, counting them down on the number over its head.
#include "platform/engine/Engine.h"

namespace platform {
class Text;
}

class TrapSentry : public platform::Component {
  public:
    bool isTriggered = false;
    platform::Ref<platform::Component> dOTweenAnimation;  // idle motion, removed when engaged
    platform::Ref<platform::GameObject> target;
    float timeDelayToCombat = 1.5f;
    float combatTime = 2;
    int playerNumberKill = 0;
    platform::Ref<platform::Text> numberText;
    platform::Template BulletPrefab;
    platform::Ref<platform::GameObject> bullet;
    platform::Ref<platform::GameObject> SpawnBullet;  // muzzle
    platform::Ref<platform::GameObject> Fx_bullet_1;
    platform::Ref<platform::GameObject> Fx_bullet_2;
    float time = 0;
    float Curtime = 0.4f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

    void _SpawnBullet();
    platform::Coroutine DelayFight();
    platform::Coroutine DelayKillPlayer();

  private:
    void ShowCount();
};
