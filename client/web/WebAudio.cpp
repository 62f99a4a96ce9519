#include "client/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace client {
namespace {

WebAudio* gAudio = nullptr;

// A script processor pulls mono blocks from the mixer; it runs on the page's thread, between
// frames, as every other call here does.
// clang-format off
EM_JS(int, qt_audio_start, (int rate, int block), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    if (!Module.qtAudio) {
        const ctx = new Ctx({sampleRate : rate});
        const node = ctx.createScriptProcessor(block, 0, 1);
        node.onaudioprocess = function(e) {
            const out = e.outputBuffer.getChannelData(0);
            const ptr = Module._qt_web_audio_pull(out.length);
            if (!ptr) {
                out.fill(0);
                return;
            }
            out.set(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + out.length));
        };
        node.connect(ctx.destination);
        Module.qtAudio = ctx;
    }
    if (Module.qtAudio.state !== 'running') Module.qtAudio.resume();
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, qt_audio_pause, (int paused), {
    if (!Module.qtAudio) return;
    if (paused)
        Module.qtAudio.suspend();
    else
        Module.qtAudio.resume();
});
// clang-format on

}  // namespace

WebAudio::WebAudio() {
    RegisterClipLengths(synth_);
    gAudio = this;
}

WebAudio::~WebAudio() {
    if (gAudio == this) gAudio = nullptr;
    qt_audio_pause(1);
}

void WebAudio::Unlock() {
    if (unlocked_) return;
    unlocked_ = qt_audio_start(Synth::kRate, kBlock) != 0;
}

void WebAudio::SetPaused(bool paused) {
    if (unlocked_) qt_audio_pause(paused ? 1 : 0);
}

float* WebAudio::Pull(int frames) {
    frames = std::clamp(frames, 0, static_cast<int>(sizeof block_ / sizeof block_[0]));
    mixer_.Mix(block_, frames);
    return block_;
}

void WebAudio::Play(const platform::VoiceStart& v) {
    // Nothing pulls the mixer before the first tap: a one-shot would wait and sound late, all at
    // once. Loops (the tunes) are kept and start with the sound.
    if (!unlocked_ && !v.loop) return;
    mixer_.Start(v.voice, synth_.Get(v.clip), v.volume, v.loop);
}

void WebAudio::Stop(platform::VoiceId voice, platform::VoiceEnd) {
    mixer_.Stop(voice);
}

void WebAudio::Pause(platform::VoiceId voice) {
    mixer_.Pause(voice, true);
}

void WebAudio::Resume(platform::VoiceId voice) {
    mixer_.Pause(voice, false);
}

void WebAudio::SetVolume(platform::VoiceId voice, float volume) {
    mixer_.SetVolume(voice, volume);
}

}  // namespace client

extern "C" EMSCRIPTEN_KEEPALIVE float* qt_web_audio_pull(int frames) {
    return client::gAudio ? client::gAudio->Pull(frames) : nullptr;
}
