// Minimal: the owning area completes this.
#pragma once
// Movement of an enemy fighter.
#include "merge/pathfinding_Base.h"

class MotionController;

class pathfinding_Enemy : public pathfinding_Base {
  public:
    bool isAttacking = false;
    platform::Ref<MotionController> MotionCtr;
    platform::Ref<platform::GameObject> Fx_Bullet;
};
