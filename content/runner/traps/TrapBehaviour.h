#pragma once
// The behaviour side of the track's trap, group and turret templates: idle motions (spinning saws,
// clubs and disks, pounding hammers, chopping blades, a swaying turret), the parts the row traps
// lay out, the pits and buttons the reacting traps switch, and the animation of the soldiers the
// groups create. The geometry stays with the track's own recipes; this runs after them.
#include "platform/engine/Engine.h"

namespace content {

// `t` with its behaviour parts added, chosen by the template's name ("TrapSawType1", "Turret",
// "GroupEnemyRunMelee", ...). A name without behaviour parts gives `t` unchanged.
platform::Template WithEncounterBehaviour(platform::Template t);

}  // namespace content
