/*
 * Turns its object each frame to face the target of the melee attack above it, reached through
 * that attack's movement. Without an attack, movement or target the rotation stays as it was, and
 * outside a fight the component is rested.
 */
#include "merge/lookat_impact_player.h"

#include "merge/FightRules.h"
#include "merge/PlayerAttackCheck_Melee.h"

void lookat_impact_player::Update() {
    platform::GameObject* parent = gameObject().parent();
    if (!looked_ || !blow_ || parentSeen_.Get() != parent) {
        blow_ = gameObject().GetComponentInParent<PlayerAttackCheck_Melee>();
        parentSeen_ = parent;
        looked_ = true;
    }
    const PlayerAttackCheck_Melee* blow = blow_.Get();
    pathfinding_Base* movement = blow ? blow->Movement() : nullptr;
    platform::GameObject* goal = movement ? movement->target.Get() : nullptr;
    if (goal)
        transform().LookAt(goal->transform().position());
    else if (!battle::FightReferee())
        battle::RestUntilFight(*this);  // only a fight gives a fighter a target
}
