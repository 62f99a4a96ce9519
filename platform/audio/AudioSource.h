#pragma once
// A sound source on a scene object: one clip that plays, loops, pauses and stops, plus any number
// of overlapping one-shots. A non-looping clip or one-shot ends after its registered length of game
// time (AudioBackend.h), counted from the frame after the one it started in. Switching the
// source off stops everything on it. A source that is not active and enabled cannot start sounds.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"

namespace platform {

class AudioSource : public Component {
  public:
    // Plays the clip each time the source is switched on.
    bool playOnAwake = false;

    const std::string& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::string clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // kept within 0..1; NaN is ignored
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void SetMute(bool on);

    // Starts the clip from its beginning (also after Pause) and resumes paused one-shots.
    void Play();
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever else plays, at volume() * volumeScale.
    void PlayOneShot(const std::string& clip, float volumeScale = 1);

    // Something on the source is sounding (not paused): the clip or a one-shot.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (within one pass while looping); 0 when it is not playing.
    float time() const { return main_.voice ? main_.elapsed : 0.f; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Voice {
        VoiceId voice = 0;
        float elapsed = 0;
        float length = 0;
        float volumeScale = 1;
        uint64_t startFrame = 0;
    };
    bool CanStart(std::string_view what) const;
    Voice Begin(const std::string& clip, float volumeScale, bool loop, bool oneShot);
    void End(Voice& v, VoiceEnd why);
    float Effective(const Voice& v) const;
    void PushVolumes();

    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace platform
