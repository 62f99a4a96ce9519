#pragma once
// What the fighters of both sides share: which list holds whose units, whose tag a blow looks for,
// how a blow lowers the totals and how a victim is taken out of the fight. The player side and the
// enemy side are the same rules with the roles swapped, so every helper takes the attacker's side.
#include <limits>
#include <string_view>
#include <vector>

#include "merge/MyType.h"
#include "platform/engine/Engine.h"

class MoveMerge;

namespace Quarrytide::Character {
class Class_Character;
}

namespace battle {

using UnitList = std::vector<platform::Ref<platform::GameObject>>;
using Quarrytide::Character::MyType;

// The referee when a fight is on; every fighter step checks this first.
MoveMerge* FightReferee();

// For a fighter's per-frame check that found no fight (all of the run, for every soldier): it
// leaves the Update walk until the referee sees a fight start, which it does before the frame's
// Updates, so the check acts in the same frame as before. Without a referee it keeps polling.
void RestUntilFight(platform::Component& check);

// The referee's list of the attacker's opponents / of its own side; nullptr without a referee.
UnitList* OpponentList(MyType attacker);
UnitList* OwnList(MyType attacker);
std::string_view OpponentTag(MyType attacker);

// The live opponent nearest to `from` (3D distance), the first in list order on a tie; -1 when none
// is alive. `distances` receives one entry per list entry (infinity for a gone one).
int NearestIndex(const UnitList& list, platform::Vec3 from, std::vector<float>& distances, float& minValue);

// One blow or bullet of `damage` on `victim`: a living victim's side total falls by what it
// actually loses, then the full damage is dealt. True when the victim is now at 0 or below.
bool Strike(MyType attacker, Quarrytide::Character::Class_Character& victim, float damage);

// Takes a dead victim out of the fight: bar hidden, out of its list, "Die", gone a second later.
void Kill(MyType attacker, platform::GameObject& victim);

inline constexpr float kCorpseSeconds = 1.0f;
inline constexpr float kGone = std::numeric_limits<float>::infinity();

}  // namespace battle
