#include "merge/lookat_impact_player.h"

#include "merge/PlayerAttackCheck_Melee.h"

void lookat_impact_player::Update() {
    const auto* blow = gameObject().GetComponentInParent<PlayerAttackCheck_Melee>();
    pathfinding_Base* movement = blow ? blow->Movement() : nullptr;
    platform::GameObject* goal = movement ? movement->target.Get() : nullptr;
    if (goal) transform().LookAt(goal->transform().position());
}
