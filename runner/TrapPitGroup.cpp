/*
 * Activates the pit on the chosen side at Start and deactivates the other.
 */
#include "runner/TrapPitGroup.h"

void TrapPitGroup::Start() {
    const bool left = pos == position::left;
    if (TrapPitLeft) TrapPitLeft->SetActive(left);
    if (TrapPitRight) TrapPitRight->SetActive(!left);
}
