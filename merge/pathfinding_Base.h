// Minimal: the owning area completes this.
#pragma once
// Movement of a fighter in the auto battle: picks the nearest opponent and walks up to it.
#include <vector>

#include "merge/ChooseState.h"
#include "platform/engine/Engine.h"

class pathfinding_Base : public platform::Component {
  public:
    ChooseState Mystate = ChooseState::Melee;
    bool isMove = false;
    float speed = 0;
    float minimumDistance = 0;
    platform::Ref<platform::GameObject> target;
    float distance = 0;
    float minValue = 0;
    int minIndexOf = 0;
    std::vector<float> lst_value_distance;

    virtual void MoveToward_character() {}
};
