#pragma once
// Voices that sound now and their sum. The game's audio sources start, pause, resume and stop
// voices by id (platform/audio); the sound device pulls mixed samples on its own thread, so every
// call here takes the lock.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "client/audio/Synth.h"
#include "platform/audio/AudioBackend.h"

namespace client {

class Mixer {
  public:
    void Start(platform::VoiceId id, std::shared_ptr<const Clip> clip, float volume, bool loop);
    void Stop(platform::VoiceId id);
    void Pause(platform::VoiceId id, bool paused);
    void SetVolume(platform::VoiceId id, float volume);
    // Overall level (0 silences everything without losing the voices).
    void SetMaster(float level);

    // Adds every sounding voice into `out` (mono, `frames` samples, cleared first), clipped to
    // -1..1. Voices that are not looping end when their clip does.
    void Mix(float* out, int frames);
    int voiceCount() const;

  private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    mutable std::mutex mutex_;
    std::map<platform::VoiceId, Voice> voices_;
    float master_ = 1;
};

}  // namespace client
