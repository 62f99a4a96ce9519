#pragma once
// The game's sound in a browser: the window client's synthesiser and mixer, pulled by Web Audio.
// Browsers keep a page silent until the player has tapped it, so the audio context starts (or
// resumes) on the first tap or key (Unlock); the tunes started before that begin then, the short
// effects of before are dropped.
#include <memory>

#include "client/audio/Mixer.h"
#include "client/audio/Synth.h"
#include "platform/audio/AudioBackend.h"

namespace client {

class WebAudio : public platform::AudioBackend {
  public:
    static constexpr int kBlock = 1024;  // samples per pull

    // Makes every clip and tells the game how long each lasts.
    WebAudio();
    ~WebAudio() override;

    // Called from a tap or key handler: the browser now allows sound.
    void Unlock();
    bool unlocked() const { return unlocked_; }
    void SetPaused(bool paused);

    void Play(const platform::VoiceStart& v) override;
    void Stop(platform::VoiceId voice, platform::VoiceEnd why) override;
    void Pause(platform::VoiceId voice) override;
    void Resume(platform::VoiceId voice) override;
    void SetVolume(platform::VoiceId voice, float volume) override;

    // The audio callback's way in: mixes `frames` samples into the block it returns.
    float* Pull(int frames);

  private:
    Synth synth_;
    Mixer mixer_;
    float block_[kBlock * 4] = {};
    bool unlocked_ = false;
};

}  // namespace client
