#pragma once
// Marks a melee enemy of a group on the track.
#include "platform/engine/Engine.h"

class EnemyRun : public platform::Component {};
