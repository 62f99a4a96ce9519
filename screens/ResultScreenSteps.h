#pragma once
// Steps the result screens take around showing and hiding (see Popup_Victory and the defeats).
#include "merge/MoveMerge.h"
#include "screens/Music.h"

namespace ResultScreenSteps {

inline void PauseBackground() {
    if (Music* music = Music::instance.Get())
        if (platform::AudioSource* bg = music->audioSrc_BG.Get()) bg->Pause();
}

inline void SetEffectsVolume(float volume) {
    if (Music* music = Music::instance.Get())
        if (platform::AudioSource* effects = music->audioSrc_Btn_click.Get()) effects->SetVolume(volume);
}

// The fight is over for good: the referee stops checking and attacking.
inline void EndFight() {
    if (MoveMerge* referee = MoveMerge::instance.Get()) {
        referee->isCheckStartFight = false;
        referee->isAttack = false;
    }
}

}  // namespace ResultScreenSteps
