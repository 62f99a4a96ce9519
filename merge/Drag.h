// Minimal: the owning area completes this.
#pragma once
// Picks a player unit up, carries it over the grid and drops it: move, settle, merge or return.
// The round events switch it on for the merge phase and off for the battle.
#include "platform/engine/Engine.h"

class GridFriendly;

class Drag : public platform::Component {
  public:
    platform::Vec3 startPos;
    platform::Vec3 firstImpactPoint;
    platform::Vec3 currentImpactPoint;
    platform::Ref<GridFriendly> startGrid;
    platform::Ref<GridFriendly> currentGrid;
};
