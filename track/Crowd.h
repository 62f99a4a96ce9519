#pragma once
// The running crowd, as gates and the track assembly reach it: through the player rig's hub, or
// the scene's only crowd when no hub is set up.
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"

inline CharacterNumberControl* FindCrowd() {
    if (PlayerManager::instance && PlayerManager::instance->characterNumberControl)
        return PlayerManager::instance->characterNumberControl.Get();
    return platform::FindObjectOfType<CharacterNumberControl>();
}
