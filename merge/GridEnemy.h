#pragma once
// A tile of the enemy grid, on which the level's formation is laid out.
#include "merge/GridTile.h"

class GridEnemy : public GridTile {};
