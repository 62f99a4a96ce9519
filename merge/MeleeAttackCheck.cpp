/*
 * Drives a melee unit's blows. Update takes the damage figure and asks for a new target whenever
 * there is none, while OnTriggerEnter checks each contact and lands the blow on the movement
 * component's target. Both do nothing without a running fight.
 */
#include "merge/MeleeAttackCheck.h"

#include "merge/Class_Character.h"
#include "merge/FightRules.h"
#include "merge/pathfinding_Base.h"

using platform::GameObject;

void MeleeAttackCheck::Set_target() {
    if (auto* unit = class_ctr.Get()) damage = unit->Attack;
}

void MeleeAttackCheck::Update() {
    if (!battle::FightReferee()) {
        battle::RestUntilFight(*this);
        return;
    }
    pathfinding_Base* movement = Movement();
    auto* unit = class_ctr.Get();
    if (!movement || !unit || movement->IsDown()) return;
    // Zero means not yet taken. Once filled, the figure stays until Set_target is called, so a
    // changed Attack needs that call.
    if (damage == 0) damage = unit->Attack;
    if (!movement->target) {
        if (GameObject* fx = Fx.Get()) platform::Destroy(fx);
        movement->MoveToward_character();
    }
}

void MeleeAttackCheck::OnTriggerEnter(platform::Collider& other) {
    pathfinding_Base* movement = Movement();
    if (!battle::FightReferee() || !movement) return;
    battle::MyType side = movement->Side();
    GameObject& hit = other.gameObject();
    GameObject* goal = movement->target.Get();
    // Units of one template share a name, so a look-alike in the way takes the blow for the target.
    if (!hit.CompareTag(battle::OpponentTag(side)) || !goal || hit.name() != goal->name()) return;

    if (Fx_Impact.Valid()) {
        Fx = platform::Instantiate(Fx_Impact, transform().position(), platform::Quat::Identity());
        platform::Destroy(Fx.Get(), timeDestroy);
    }
    auto* victim = goal->GetComponent<Quarrytide::Character::Class_Character>();
    if (!victim) return;
    // A true result ends the victim and picks the next target at once, without waiting for Update.
    if (battle::Strike(side, *victim, damage)) {
        battle::Kill(side, *goal);
        movement->MoveToward_character();
    }
}
