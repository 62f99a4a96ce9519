#pragma once
// Where sounds go. Audio sources decide what plays and for how long (in game time, by the clip
// lengths registered here); a backend only hears about it. Each sound instance is a voice: a
// source's clip or one of its overlapping one-shots.
//
// Headless runs and tests use the RecordingBackend, which writes down every call with the game
// time and frame it happened at. The window client installs its own backend with SetBackend.
// Backends must ignore voice ids they do not know (voices started before they were installed).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using VoiceId = uint64_t;

struct VoiceStart {
    VoiceId voice = 0;
    std::string clip;
    float volume = 1;  // after the source's mute
    bool loop = false;
    bool oneShot = false;
    std::string source;  // name of the source's object
    float length = 0;    // seconds of game time one pass lasts
};

enum class VoiceEnd { Stopped, Finished };

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void Play(const VoiceStart& v) = 0;
    virtual void Stop(VoiceId voice, VoiceEnd why) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

class RecordingBackend : public AudioBackend {
  public:
    enum class Kind { Play, Stop, Finish, Pause, Resume, Volume };
    struct Entry {
        Kind kind;
        VoiceId voice;
        std::string clip;
        std::string source;
        float volume;
        bool loop;
        bool oneShot;
        double time;  // game time
        uint64_t frame;
    };
    struct Voice {
        VoiceStart start;
        float volume;
        bool paused;
    };

    // Keeps the newest `capacity` entries, so a long headless run does not grow without end.
    explicit RecordingBackend(size_t capacity = 10000) : capacity_(capacity) {}

    void Play(const VoiceStart& v) override;
    void Stop(VoiceId voice, VoiceEnd why) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::deque<Entry>& entries() const { return entries_; }
    // Entries dropped for capacity since the last Clear.
    size_t dropped() const { return dropped_; }
    // Voices sounding now (paused ones included, marked as such), oldest first.
    std::vector<Voice> Voices() const;
    // Clips started, in order.
    std::vector<std::string> PlayedClips() const;
    int PlayCount(std::string_view clip) const;
    bool IsSounding(std::string_view clip) const;
    // Forgets the entries; voices still sounding stay known.
    void Clear();

  private:
    void Record(Kind kind, VoiceId voice, float volume);
    size_t capacity_;
    size_t dropped_ = 0;
    std::deque<Entry> entries_;
    std::map<VoiceId, Voice> voices_;
};

namespace Audio {

// The backend in use; a RecordingBackend until another is installed.
AudioBackend& Backend();
// Installs a backend; nullptr goes back to a fresh RecordingBackend.
void SetBackend(std::shared_ptr<AudioBackend> backend);
// The backend when it is a RecordingBackend, else nullptr.
RecordingBackend* Recording();

// Clip lengths in seconds, by clip name; unknown clips last DefaultClipLength().
// Lengths that are not positive and finite are refused (false).
bool SetClipLength(std::string_view clip, float seconds);
float ClipLength(std::string_view clip);
bool SetDefaultClipLength(float seconds);
float DefaultClipLength();
void ClearClipLengths();  // also restores the default length

VoiceId NextVoiceId();

}  // namespace Audio
}  // namespace platform
