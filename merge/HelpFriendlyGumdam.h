#pragma once
// The reinforcement unit's definitions: one per reinforcement level, melee and ranged, indexed
// from 0 by that level - 1.
#include <vector>

#include "merge/SO_Character.h"
#include "platform/engine/Engine.h"

namespace Quarrytide::Character {

class HelpFriendlyGumdam : public platform::Component {
  public:
    std::vector<SO_CharacterPtr> Lst_SO_Melee;
    std::vector<SO_CharacterPtr> Lst_SO_Range;
};

}  // namespace Quarrytide::Character

using Quarrytide::Character::HelpFriendlyGumdam;
