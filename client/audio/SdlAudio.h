#pragma once
// The sound device: opens SDL audio and plays what the game's audio sources ask for, with clips
// from the synthesiser. Without a device the game stays silent (one line says why) and plays on.
#include <memory>
#include <string>

#include "client/audio/Mixer.h"
#include "client/audio/Synth.h"
#include "platform/audio/AudioBackend.h"

namespace client {

class SdlAudio : public platform::AudioBackend {
  public:
    // Makes every clip, tells the game how long each lasts, and opens the device. Check ok().
    SdlAudio();
    ~SdlAudio() override;

    bool ok() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // Silences the device while the game is paused (minimised).
    void SetPaused(bool paused);

    void Play(const platform::VoiceStart& v) override;
    void Stop(platform::VoiceId voice, platform::VoiceEnd why) override;
    void Pause(platform::VoiceId voice) override;
    void Resume(platform::VoiceId voice) override;
    void SetVolume(platform::VoiceId voice, float volume) override;

    Mixer& mixer() { return mixer_; }

  private:
    static void Callback(void* self, unsigned char* stream, int bytes);
    Synth synth_;
    Mixer mixer_;
    unsigned device_ = 0;
    std::string error_;
};

}  // namespace client
