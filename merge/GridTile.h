#pragma once
// One cell of a merge-arena grid: a scene object at the cell's position that knows the unit
// standing on it.
#include "platform/engine/Engine.h"

class GridTile : public platform::Component {
  public:
    platform::Ref<platform::GameObject> currentCharacter;

    // No unit, or one that is already on its way out (destroyed at the end of this frame).
    bool IsEmpty() const {
        platform::GameObject* unit = currentCharacter.Get();
        return unit == nullptr || unit->IsDestroyRequested();
    }
};
