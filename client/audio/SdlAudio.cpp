/*
 * Connects the game's voice calls to SDL: they change the mixer's state, and SDL pulls the mixed
 * samples through Callback on its own thread. The voice calls therefore work without a device too.
 * The destructor closes the device before the members go, because the callback reaches mixer_
 * through a raw pointer.
 */
#include "client/audio/SdlAudio.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace client {

namespace {

// The sound libraries below SDL print their own diagnostics while probing for a device; the
// program reports the outcome in one line instead.
class QuietStderr {
  public:
    // Keeps a copy of descriptor 2 so the destructor can restore it; until then stderr is silent
    // for the whole process.
    QuietStderr() : saved_(dup(2)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

}  // namespace

SdlAudio::SdlAudio() {
    // Done before the device is tried, so the lengths are known even when there is no sound.
    RegisterClipLengths(synth_);
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = Synth::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no change of format, so SDL converts where needed and Callback can count
    // on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error_ = SDL_GetError();
        // The destructor quits the subsystem only when a device is open, so this path does it
        // itself.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; the callback starts from here.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(sizeof(float)));
}

void SdlAudio::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Play(const platform::VoiceStart& v) {
    mixer_.Start(v.voice, synth_.Get(v.clip), v.volume, v.loop);
}

void SdlAudio::Stop(platform::VoiceId voice, platform::VoiceEnd) {
    mixer_.Stop(voice);
}

void SdlAudio::Pause(platform::VoiceId voice) {
    mixer_.Pause(voice, true);
}

void SdlAudio::Resume(platform::VoiceId voice) {
    mixer_.Pause(voice, false);
}

void SdlAudio::SetVolume(platform::VoiceId voice, float volume) {
    mixer_.SetVolume(voice, volume);
}

}  // namespace client
