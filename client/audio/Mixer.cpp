/*
 * Keeps the playing voices by id and sums them into the buffer the caller hands over. The control
 * calls and Mix hold the same mutex, so a change takes effect between buffers and not inside one.
 * Stopping, pausing or setting the volume of an unknown id does nothing.
 */
#include "client/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace client {

void Mixer::Start(platform::VoiceId id, std::shared_ptr<const Clip> clip, float volume, bool loop) {
    // Mix relies on this: after wrapping a loop to 0 it reads the first sample without another
    // check.
    if (!clip || clip->samples.empty()) return;
    std::lock_guard lock(mutex_);
    voices_[id] = Voice{std::move(clip), 0, std::clamp(volume, 0.f, 1.f), loop, false};
}

void Mixer::Stop(platform::VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void Mixer::Pause(platform::VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void Mixer::SetVolume(platform::VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    // std::clamp passes NaN through, and it would spoil the whole sum.
    if (auto it = voices_.find(id); it != voices_.end() && !std::isnan(volume))
        it->second.volume = std::clamp(volume, 0.f, 1.f);
}

void Mixer::SetMaster(float level) {
    std::lock_guard lock(mutex_);
    if (!std::isnan(level)) master_ = std::clamp(level, 0.f, 1.f);
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::Mix(float* out, int frames) {
    const size_t n = frames > 0 ? static_cast<size_t>(frames) : 0;
    std::fill(out, out + n, 0.f);
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const auto& samples = v.clip->samples;
        bool ended = false;
        if (!v.paused) {
            const float gain = v.volume * master_;
            for (size_t i = 0; i < n; ++i) {
                // The end is noticed on the read after the last sample, so a clip that exactly
                // fills the buffer is removed by the next Mix.
                if (v.position >= samples.size()) {
                    if (!v.loop) {
                        ended = true;
                        break;
                    }
                    v.position = 0;
                }
                out[i] += samples[v.position++] * gain;
            }
        }
        it = ended ? voices_.erase(it) : std::next(it);
    }
    // Clipped only after the sum: 0.8 + 0.7 - 0.6 gives 0.9, where clipping at each voice would
    // give 0.4.
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace client
