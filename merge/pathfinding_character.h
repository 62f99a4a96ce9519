// Minimal: the owning area completes this.
#pragma once
// Movement of an player's fighter.
#include "merge/pathfinding_Base.h"

class MotionController;

class pathfinding_character : public pathfinding_Base {
  public:
    bool isAttacking_P = false;
    platform::Ref<MotionController> MotionCtr;
    platform::Ref<platform::GameObject> Fx_Bullet;
};
