#pragma once
// Background music and one-shot effects by name; every sound of the game is asked for here.
//
// Three sources: background music, the support plane's loop and the effects. A source left unset
// in the scene is made on a child object of the same name when the component wakes. Each clip
// field holds the clip name the source plays; they default to the field's own name.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

class Music : public platform::Component {
  public:
    static inline platform::Ref<Music> instance;

    platform::Ref<platform::AudioSource> audioSrc_BG;
    platform::Ref<platform::AudioSource> audioSrc_Airplane;
    platform::Ref<platform::AudioSource> audioSrc_Btn_click;

    std::string Music_BG_Clip = "Music_BG_Clip";
    std::string Music_BG_Merge = "Music_BG_Merge";
    std::string Music_BG_StartFight = "Music_BG_StartFight";
    std::string AirPlane = "AirPlane";
    std::string bonus_soldier_Merge = "bonus_soldier_Merge";
    std::string Victory = "Victory";
    std::string Defeat = "Defeat";
    std::string Pain = "Pain";
    std::string MetalHeavy = "MetalHeavy";
    std::string MetalLight = "MetalLight";
    std::string Punch = "Punch";
    std::string Rasengan = "Rasengan";
    std::string Attack_Melle_Run = "Attack_Melle_Run";
    std::string Attack_Range_Run = "Attack_Range_Run";
    std::string Arrow = "Arrow";
    std::string Bolt = "Bolt";
    std::string Energyspell = "Energyspell";
    std::string Goku = "Goku";
    std::string Laser = "Laser";
    std::string AddCoin = "AddCoin";
    std::string ExplosionGore = "ExplosionGore";

    // Names of the latest sounds started, oldest first (what PlayerMusic actually played); the
    // newest platform::kHistoryLength only (platform/log/BoundedHistory.h).
    std::vector<std::string> played;

    void Awake() override;

    // The call every other area uses: with music on (isMusic) plays `name` as PlayerMusic does;
    // with music off pauses the background and airplane sources and plays nothing.
    void CallbackMusic(const std::string& name);
    // Plays `name` when music is on. Background names replace the background clip; effect names
    // play once over whatever plays; "Click_Clip" and unknown names play nothing.
    void PlayerMusic(const std::string& name);

  private:
    platform::AudioSource* EnsureSource(platform::Ref<platform::AudioSource>& source, const char* name,
                                        bool loop);
    // The effect clip for `name`, or nullptr when `name` is no effect.
    const std::string* EffectClip(const std::string& name) const;
    void PlayOn(platform::AudioSource* source, const std::string& name, const std::string& clip);
};
