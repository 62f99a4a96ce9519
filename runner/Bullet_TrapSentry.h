#pragma once
// The sentry's shot: flies at the crowd and bursts on it. It hurts nobody; the sentry does the
// killing on its own clock.
#include "platform/engine/Engine.h"

class Bullet_TrapSentry : public platform::Component {
  public:
    platform::Ref<platform::GameObject> target;
    float speed = 0.3f;  // flight time in seconds
    platform::Template Impact;
    platform::Ref<platform::GameObject> impact;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void BulletMove();
    void BulletMoveNull();
};
