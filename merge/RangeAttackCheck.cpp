/*
 * Fires a ranged unit's bullets. Update keeps the damage figure filled and requests a target when
 * there is none, while SpawnBullet checks that a shot is possible, creates it and hands it its
 * shooter and target. BulletSpawn ties shots together: a new one must wait until the last is gone.
 */
#include "merge/RangeAttackCheck.h"

#include "merge/BulletBase.h"
#include "merge/Class_Character.h"
#include "merge/FightRules.h"
#include "merge/pathfinding_Base.h"
#include "screens/UiManager.h"

using platform::GameObject;

void RangeAttackCheck::Set_Damage() {
    if (auto* unit = class_ctr.Get()) damage = unit->Attack;
}

bool RangeAttackCheck::HasBulletInFlight() const {
    GameObject* flying = BulletSpawn.Get();
    // A bullet already marked for destruction counts as gone, so the next shot need not wait for
    // the end of the frame.
    return flying && !flying->IsDestroyRequested();
}

void RangeAttackCheck::Update() {
    if (!battle::FightReferee()) {
        battle::RestUntilFight(*this);
        return;
    }
    pathfinding_Base* movement = Movement();
    auto* unit = class_ctr.Get();
    if (!movement || !unit || movement->IsDown()) return;
    if (damage == 0) damage = unit->Attack;
    if (movement->target) return;
    battle::UnitList* opponents = battle::OpponentList(movement->Side());
    if (opponents && !opponents->empty()) movement->MoveToward_character();
}

void RangeAttackCheck::SpawnBullet() {
    UiManager* ui = UiManager::instance.Get();
    pathfinding_Base* movement = Movement();
    auto* unit = class_ctr.Get();
    if (!battle::FightReferee() || !ui || !ui->isAutoBattle || !movement || !unit) return;
    // An animation event can still arrive while the unit moves or after its health has run out.
    if (movement->isMove || HasBulletInFlight() || unit->Health <= 0) return;
    battle::UnitList* opponents = battle::OpponentList(movement->Side());
    GameObject* muzzle = spawnBullet.Get();
    GameObject* goal = movement->target.Get();
    if (!opponents || opponents->empty() || !muzzle || !goal || !bullet.Valid()) return;

    GameObject* shot =
        platform::Instantiate(bullet, muzzle->transform().position(), platform::Quat::Identity(), muzzle);
    if (!shot) return;
    BulletSpawn = shot;
    if (auto* flight = shot->GetComponent<BulletBase>()) {
        Arm(*flight);
        flight->target = goal;
        if (Parent) flight->Parent = Parent;
    }
    shot->transform().LookAt(goal->transform().position());
    // Activated last, so a bullet whose template is inactive wakes with target and heading already
    // set.
    shot->SetActive(true);
}
