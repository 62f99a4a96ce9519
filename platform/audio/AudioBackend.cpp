/*
 * Logs sound calls and holds the settings that audio sources share. RecordingBackend pairs a map
 * of live voices with a bounded log: Play adds a voice, Stop removes it, and changes are written
 * through Record. The Audio functions work on one State, so installing another backend leaves clip
 * lengths and the id counter untouched.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"

namespace platform {

// ---------------------------------------------------------------- RecordingBackend

void RecordingBackend::Record(Kind kind, VoiceId voice, float volume) {
    // The entry's clip, source and flags come from the map, so Play must insert before recording
    // and Stop must erase after it. An unknown id logs nothing.
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const VoiceStart& v = it->second.start;
    World& w = World::Current();
    entries_.push_back({kind, voice, v.clip, v.source, volume, v.loop, v.oneShot, w.time(), w.frameCount()});
    // With a capacity of 2, a third entry pushes out the first and dropped_ becomes 1.
    while (entries_.size() > capacity_) {
        entries_.pop_front();
        ++dropped_;
    }
}

void RecordingBackend::Play(const VoiceStart& v) {
    // The start data stays as given; the separate volume follows later changes.
    voices_[v.voice] = {v, v.volume, false};
    Record(Kind::Play, v.voice, v.volume);
}

void RecordingBackend::Stop(VoiceId voice, VoiceEnd why) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Record(why == VoiceEnd::Finished ? Kind::Finish : Kind::Stop, voice, it->second.volume);
    voices_.erase(voice);
}

void RecordingBackend::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    Record(Kind::Pause, voice, it->second.volume);
}

void RecordingBackend::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    Record(Kind::Resume, voice, it->second.volume);
}

void RecordingBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    // AudioSource pushes volumes on every SetVolume and SetMute, changed or not, so equal values
    // are filtered out to keep them from filling the log.
    if (it == voices_.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    Record(Kind::Volume, voice, volume);
}

std::vector<RecordingBackend::Voice> RecordingBackend::Voices() const {
    std::vector<Voice> out;
    for (const auto& [id, v] : voices_) out.push_back(v);  // ids grow, so this is oldest first
    return out;
}

// Read from the log, so starts dropped for capacity or cleared are missing, as they are in
// PlayCount.
std::vector<std::string> RecordingBackend::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.kind == Kind::Play) out.push_back(e.clip);
    return out;
}

int RecordingBackend::PlayCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.kind == Kind::Play && e.clip == clip;
    }));
}

// Asks the live voices, not the log, so Clear has no effect on it. A voice at volume 0 still
// counts.
bool RecordingBackend::IsSounding(std::string_view clip) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const auto& kv) { return !kv.second.paused && kv.second.start.clip == clip; });
}

void RecordingBackend::Clear() {
    entries_.clear();
    dropped_ = 0;
}

// ---------------------------------------------------------------- Audio

namespace Audio {
namespace {
constexpr float kDefaultLength = 1;

struct State {
    std::shared_ptr<AudioBackend> backend = std::make_shared<RecordingBackend>();
    // The transparent comparison lets ClipLength search by string_view without building a string.
    std::map<std::string, float, std::less<>> lengths;
    float defaultLength = kDefaultLength;
    VoiceId lastVoice = 0;
};
// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
    static State s;
    return s;
}
// AudioSource divides by the length when it wraps a loop, so zero, negative, infinite and NaN
// values must not get in.
bool ValidLength(float s) {
    return std::isfinite(s) && s > 0;
}
}  // namespace

AudioBackend& Backend() {
    return *S().backend;
}

void SetBackend(std::shared_ptr<AudioBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_shared<RecordingBackend>();
}

RecordingBackend* Recording() {
    return dynamic_cast<RecordingBackend*>(S().backend.get());
}

bool SetClipLength(std::string_view clip, float seconds) {
    if (!ValidLength(seconds)) return false;
    S().lengths.insert_or_assign(std::string(clip), seconds);
    return true;
}

// Sources copy the length when a voice begins, so a later change affects only new voices.
float ClipLength(std::string_view clip) {
    auto it = S().lengths.find(clip);
    return it == S().lengths.end() ? S().defaultLength : it->second;
}

bool SetDefaultClipLength(float seconds) {
    if (!ValidLength(seconds)) return false;
    S().defaultLength = seconds;
    return true;
}

float DefaultClipLength() {
    return S().defaultLength;
}

void ClearClipLengths() {
    S().lengths.clear();
    S().defaultLength = kDefaultLength;
}

// The first id is 1, which leaves 0 free to mean "no voice" in AudioSource.
VoiceId NextVoiceId() {
    return ++S().lastVoice;
}

}  // namespace Audio
}  // namespace platform
