#pragma once
// Scene parts the unit drag needs: the arena's invisible drag plane and the drag component on
// units built outside the grid's own templates (the crowd's soldiers, who become units on the
// grid at the end of the track).
#include "platform/engine/Engine.h"

class Drag;
class GridManager;

namespace content {

// The horizontal plane tagged "HitPlane" under both grids of `grid`, just below the tiles, so the
// units and the tiles above it still take the presses.
platform::GameObject* BuildDragPlane(GridManager& grid);

// A switched-off Drag on a unit, linked to its unit component; the round events switch it on.
Drag* AddUnitDrag(platform::GameObject& unit);

}  // namespace content
