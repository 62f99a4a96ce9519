/*
 * Keeps game-time clocks for a source's main clip and its one-shots, and tells the backend of each
 * start, stop, pause and volume change. Begin and End open and close a voice, and a voice id of 0
 * marks one that has ended. Update advances the clocks and ends or wraps what has run its length.
 * One paused_ flag covers the whole source, so it freezes the clip and the one-shots together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Debug.h"

namespace platform {

namespace {
// Absorbs rounding in the summed frame times, which could otherwise hold a finished clip for one
// more frame.
constexpr float kEps = 1e-6f;
}

// Setting the same clip again lets it play on; one-shots are left alone in either case.
void AudioSource::SetClip(std::string c) {
    if (c == clip_) return;
    if (main_.voice) End(main_, VoiceEnd::Stopped);
    clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
    // clamp would let NaN through, as its comparisons with NaN are false.
    if (std::isnan(v)) return;
    volume_ = std::clamp(v, 0.f, 1.f);
    PushVolumes();
}

void AudioSource::SetMute(bool on) {
    mute_ = on;
    PushVolumes();
}

// Volume 0.5 with a scale of 0.8 gives 0.4. The product is not capped, so a one-shot scaled by 2
// at full volume reaches 2.
float AudioSource::Effective(const Voice& v) const {
    return mute_ ? 0.f : volume_ * v.volumeScale;
}

void AudioSource::PushVolumes() {
    if (main_.voice) Audio::Backend().SetVolume(main_.voice, Effective(main_));
    for (auto& v : oneShots_) Audio::Backend().SetVolume(v.voice, Effective(v));
}

bool AudioSource::CanStart(std::string_view what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source (" + std::string(what) + " on '" + name() + "')");
    return false;
}

AudioSource::Voice AudioSource::Begin(const std::string& c, float volumeScale, bool looping, bool oneShot) {
    Voice v;
    v.voice = Audio::NextVoiceId();
    v.length = Audio::ClipLength(c);
    v.volumeScale = volumeScale;
    v.startFrame = Time::frameCount();
    VoiceStart start;
    start.voice = v.voice;
    start.clip = c;
    start.volume = Effective(v);
    start.loop = looping;
    start.oneShot = oneShot;
    start.source = name();
    start.length = v.length;
    Audio::Backend().Play(start);
    return v;
}

// The id is zeroed before the backend is told, so ending a voice twice sends only one Stop.
void AudioSource::End(Voice& v, VoiceEnd why) {
    VoiceId id = std::exchange(v.voice, 0);
    if (id) Audio::Backend().Stop(id, why);
}

void AudioSource::Play() {
    // The empty clip is tested first, so a source without one stays quiet and logs no warning.
    if (clip_.empty() || !CanStart(clip_)) return;
    if (main_.voice) End(main_, VoiceEnd::Stopped);
    // Starting the clip lifts the pause for the whole source. The old clip voice has already
    // ended, so only the one-shots need resuming.
    if (paused_) {
        paused_ = false;
        for (auto& v : oneShots_) Audio::Backend().Resume(v.voice);
    }
    main_ = Begin(clip_, 1, loop_, false);
}

void AudioSource::Pause() {
    // A silent source does not become paused; otherwise the next one-shot would start out paused.
    if (paused_ || (!main_.voice && oneShots_.empty())) return;
    paused_ = true;
    if (main_.voice) Audio::Backend().Pause(main_.voice);
    for (auto& v : oneShots_) Audio::Backend().Pause(v.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (main_.voice) Audio::Backend().Resume(main_.voice);
    for (auto& v : oneShots_) Audio::Backend().Resume(v.voice);
}

void AudioSource::Stop() {
    paused_ = false;
    if (main_.voice) End(main_, VoiceEnd::Stopped);
    for (auto& v : oneShots_) End(v, VoiceEnd::Stopped);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::string& c, float volumeScale) {
    if (c.empty() || std::isnan(volumeScale) || !CanStart(c)) return;
    oneShots_.push_back(Begin(c, std::max(volumeScale, 0.f), false, true));
    // A pause covers new one-shots too: they start, so the backend knows the voice, then wait for
    // UnPause or Play.
    if (paused_) Audio::Backend().Pause(oneShots_.back().voice);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (main_.voice || !oneShots_.empty());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (paused_) return;
    float dt = Time::deltaTime();
    uint64_t frame = Time::frameCount();
    // A voice started during this frame has not sounded for any of it yet.
    auto advance = [&](Voice& v) { return v.startFrame == frame ? 0.f : dt; };
    if (main_.voice) {
        main_.elapsed += advance(main_);
        if (main_.elapsed + kEps >= main_.length) {
            // One long frame can span several passes: length 2 and elapsed 5 leave 1 second into
            // the third. The tolerance can wrap slightly early and give a tiny negative, hence the
            // floor at 0. As loop_ is read here, switching it off lets the current pass finish.
            if (loop_)
                main_.elapsed = std::max(
                    0.f, main_.elapsed - main_.length * std::floor((main_.elapsed + kEps) / main_.length));
            else
                End(main_, VoiceEnd::Finished);
        }
    }
    // Finished one-shots keep their place with id 0 until the loop is over, so the vector does not
    // change while it is walked.
    for (auto& v : oneShots_) {
        v.elapsed += advance(v);
        if (v.elapsed + kEps >= v.length) End(v, VoiceEnd::Finished);
    }
    std::erase_if(oneShots_, [](const Voice& v) { return v.voice == 0; });
}

}  // namespace platform
