/*
 * Supplies the shared movement code with the enemy side, the motion controller and the shot
 * effect, and stores the attacking state it reports. Either reference may be empty; the base
 * checks for null.
 */
#pragma once
// Movement of an enemy fighter.
#include "merge/pathfinding_Base.h"
#include "runner/MotionController.h"

class pathfinding_Enemy : public pathfinding_Base {
  public:
    bool isAttacking = false;
    platform::Ref<MotionController> MotionCtr;
    platform::Ref<platform::GameObject> Fx_Bullet;

    Quarrytide::Character::MyType Side() const override { return Quarrytide::Character::MyType::Enemy; }
    MotionController* Motion() const override { return MotionCtr.Get(); }
    platform::GameObject* BulletEffect() const override { return Fx_Bullet.Get(); }
    void SetAttackingFlag(bool on) override { isAttacking = on; }
};
