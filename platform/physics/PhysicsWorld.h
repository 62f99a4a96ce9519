#pragma once
// Colliders, trigger contacts and ray casts of the current World.

namespace platform {

class PhysicsWorld {
  public:
    // One fixed step: raises trigger enter / stay / exit.
    void Step(float fixedDt);
};

}  // namespace platform
