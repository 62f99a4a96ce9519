#pragma once
// A shooter's bullet: flies at one crowd member and bursts. It hurts nobody; the group does the
// killing on its own clock.
#include "platform/engine/Engine.h"

class TrapEnemyRange;

class BulletRangeRun : public platform::Component {
  public:
    platform::Ref<TrapEnemyRange> trapEnemy;
    platform::Ref<platform::GameObject> target;
    platform::Template Impact;
    platform::Ref<platform::GameObject> impact;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void BulletMove();
    void BulletMoveNull();

  private:
    bool impactShown_ = false;
};
