#pragma once
// Movement of a fighter in the auto battle: picks the nearest opponent and walks up to it. The
// player's and the enemy's fighters differ only in their side and their attacking flag.
#include <vector>

#include "merge/ChooseState.h"
#include "merge/MyType.h"
#include "platform/engine/Engine.h"

class MotionController;
namespace Quarrytide::Character {
class Class_Character;
}

class pathfinding_Base : public platform::Component {
  public:
    // Where a ranged fighter stops short of its target.
    static constexpr float kRangedStopDistance = 8.0f;

    ChooseState Mystate = ChooseState::Melee;
    bool isMove = false;
    float speed = 0;
    float minimumDistance = 0;
    platform::Ref<platform::GameObject> target;
    float distance = 0;
    float minValue = 0;
    int minIndexOf = 0;
    std::vector<float> lst_value_distance;

    // Chooses the nearest opponent as the target and sets off towards it.
    virtual void MoveToward_character();
    void Update() override;

    virtual Quarrytide::Character::MyType Side() const = 0;
    virtual MotionController* Motion() const = 0;
    // The unit's shot effect, if it has one.
    virtual platform::GameObject* BulletEffect() const = 0;
    virtual void SetAttackingFlag(bool on) = 0;

    float StopDistance() const {
        return Mystate == ChooseState::Ranged ? kRangedStopDistance : minimumDistance;
    }
    // A fighter at 0 health or below is playing its death and does nothing more.
    bool IsDown() const;

  private:
    Quarrytide::Character::Class_Character* Unit() const;
    void Face(const platform::GameObject& at);

    mutable platform::Ref<Quarrytide::Character::Class_Character> unit_;
};
