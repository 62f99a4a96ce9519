/*
 * Turns sound names into clips on three audio sources. CallbackMusic checks the music setting and
 * either hands the name to PlayerMusic or pauses the looping sources; PlayerMusic sends background
 * and plane names through PlayOn and looks up the rest with EffectClip. Sounds that start are
 * noted in the bounded history.
 */
#include "screens/Music.h"

#include "platform/log/BoundedHistory.h"

#include <utility>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"

void Music::Awake() {
    SharedInstance::Register(instance, this);
    EnsureSource(audioSrc_BG, "audioSrc_BG", true);
    EnsureSource(audioSrc_Airplane, "audioSrc_Airplane", true);
    EnsureSource(audioSrc_Btn_click, "audioSrc_Btn_click", false);
}

platform::AudioSource* Music::EnsureSource(platform::Ref<platform::AudioSource>& source, const char* name,
                                           bool loop) {
    // A source assigned in the scene is kept as it is, including its loop setting; `loop` applies
    // only to one created here.
    if (!source) {
        source = platform::GameObject::Create(name, &gameObject())->AddComponent<platform::AudioSource>();
        source->SetLoop(loop);
    }
    return source.Get();
}

void Music::CallbackMusic(const std::string& name) {
    if (VariableSystem::isMusic()) {
        PlayerMusic(name);
        return;
    }
    // The effects source is not paused, so an effect already started is left alone.
    if (platform::AudioSource* bg = audioSrc_BG.Get()) bg->Pause();
    if (platform::AudioSource* plane = audioSrc_Airplane.Get()) plane->Pause();
}

const std::string* Music::EffectClip(const std::string& name) const {
    // Pairs each requested name with the address of its field, so a clip name changed in the field
    // is picked up on the next lookup.
    const std::pair<const char*, const std::string*> effects[] = {
        {"bonus_soldier_Merge", &bonus_soldier_Merge},
        {"Victory", &Victory},
        {"Defeat", &Defeat},
        {"Pain", &Pain},
        {"MetalHeavy", &MetalHeavy},
        {"MetalLight", &MetalLight},
        {"Punch", &Punch},
        {"Rasengan", &Rasengan},
        {"Attack_Melle_Run", &Attack_Melle_Run},
        {"Attack_Range_Run", &Attack_Range_Run},
        {"Arrow", &Arrow},
        {"Bolt", &Bolt},
        {"Energyspell", &Energyspell},
        {"Goku", &Goku},
        {"Laser", &Laser},
        {"AddCoin", &AddCoin},
        {"ExplosionGore", &ExplosionGore},
    };
    for (const auto& [effect, clip] : effects)
        if (name == effect) return clip;
    return nullptr;
}

// `name` is what was asked for and goes into the history; `clip` is what plays. "Music_Bg" is
// recorded as "Music_Bg" but plays the clip named in Music_BG_Clip.
void Music::PlayOn(platform::AudioSource* source, const std::string& name, const std::string& clip) {
    if (!source) return;
    source->SetClip(clip);
    source->Play();
    platform::AppendBounded(played, name);
}

void Music::PlayerMusic(const std::string& name) {
    // Checked here too, since this method is public and can be called without CallbackMusic.
    if (!VariableSystem::isMusic()) return;
    if (name == "Music_Bg") {
        PlayOn(audioSrc_BG.Get(), name, Music_BG_Clip);
    } else if (name == "Music_Bg_Merge") {
        PlayOn(audioSrc_BG.Get(), name, Music_BG_Merge);
    } else if (name == "Music_Bg_StartFight") {
        PlayOn(audioSrc_BG.Get(), name, Music_BG_StartFight);
    } else if (name == "AirPlane") {
        PlayOn(audioSrc_Airplane.Get(), name, AirPlane);
    } else if (const std::string* clip = EffectClip(name)) {
        if (platform::AudioSource* effects = audioSrc_Btn_click.Get()) {
            effects->PlayOneShot(*clip);
            platform::AppendBounded(played, name);
        }
    }
}
