// Minimal: the owning area completes this.
#pragma once
// Background music and one-shot effects by name; every sound of the game is asked for here.
//
// Minimal form: there are no audio sources yet; a sound that would play is recorded in `played`.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

class Music : public platform::Component {
  public:
    static inline platform::Ref<Music> instance;

    std::vector<std::string> played;

    void Awake() override { instance = this; }

    // Plays `name` when music is on (isMusic); with music off it plays nothing.
    void CallbackMusic(const std::string& name);
    void PlayerMusic(const std::string& name);
};
