/*
 * Sends a fighter to its nearest opponent and switches it to attacking on arrival.
 * MoveToward_character picks the target and sets isMove; Update then walks a step per frame until
 * the stop distance is reached and clears isMove. From there it only keeps facing the target until
 * MoveToward_character is called again.
 */
#include "merge/pathfinding_Base.h"

#include "merge/Class_Character.h"
#include "merge/FightRules.h"
#include "runner/MotionController.h"

using platform::GameObject;

// Looked up on first use and again while the reference is empty. The cache is mutable so that
// const checks such as IsDown can fill it.
Quarrytide::Character::Class_Character* pathfinding_Base::Unit() const {
    if (!unit_) unit_ = GetComponent<Quarrytide::Character::Class_Character>();
    return unit_.Get();
}

bool pathfinding_Base::IsDown() const {
    Quarrytide::Character::Class_Character* unit = Unit();
    return unit && unit->Health <= 0;
}

void pathfinding_Base::Face(const GameObject& at) {
    transform().LookAt(at.transform().position());
}

void pathfinding_Base::MoveToward_character() {
    if (GameObject* fx = BulletEffect()) fx->SetActive(false);

    // A missing opponent list is treated like one with nobody in it.
    battle::UnitList* opponents = battle::OpponentList(Side());
    int nearest = opponents
                      ? battle::NearestIndex(*opponents, transform().position(), lst_value_distance, minValue)
                      : -1;
    lst_value_distance.clear();
    if (nearest < 0) {
        // Nobody left to fight: the whole side stands still.
        if (battle::UnitList* own = battle::OwnList(Side())) {
            for (const auto& ref : *own) {
                GameObject* unit = ref.Get();
                auto* motion = unit ? unit->GetComponent<MotionController>() : nullptr;
                if (!motion) continue;
                motion->SetBoolAtk(false);
                motion->SetBoolRun(false);
            }
        }
        SetAttackingFlag(false);
        isMove = false;
        return;
    }
    // The index only fits the list as it was during this search; Update follows target instead.
    minIndexOf = nearest;
    target = (*opponents)[static_cast<size_t>(nearest)];
    isMove = true;
}

void pathfinding_Base::Update() {
    if (!battle::FightReferee() || IsDown()) return;

    GameObject* goal = target.Get();
    if (goal) Face(*goal);
    if (!isMove) return;

    MotionController* motion = Motion();
    // The target vanished on the way. A new one is chosen now, and walking resumes next frame.
    if (!goal) {
        if (motion) motion->SetBoolAtk(false);
        MoveToward_character();
        return;
    }

    platform::Vec3 here = transform().position();
    platform::Vec3 there = goal->transform().position();
    distance = platform::Distance(here, there);
    // A ranged fighter exactly 8 units away has arrived; at 8.1 it still walks.
    if (distance > StopDistance()) {
        SetAttackingFlag(false);
        Face(*goal);
        // The added 1 lets a fighter with speed 0 walk too. Speed 3 over a 0.02 s frame gives a
        // step of 0.08 units.
        transform().SetPosition(
            platform::MoveTowards(here, there, (speed + 1) * platform::Time::deltaTime()));
        if (motion) {
            motion->SetBoolRun(true);
            motion->SetBoolAtk(false);
        }
    } else {
        Face(*goal);
        SetAttackingFlag(true);
        if (motion) {
            motion->SetBoolRun(false);
            motion->SetBoolAtk(true);
        }
        isMove = false;
    }
}
