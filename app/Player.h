#pragma once
// Plays levels with the bot and reports each one: a progress bar, one line per level and an
// optional JSON report.
#include "app/Options.h"

namespace app {

// Returns the program's exit code.
int Play(const Options& options);

}  // namespace app
