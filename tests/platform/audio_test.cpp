/*
 * Drives an AudioSource through game time and checks what it asked of the audio backend: which
 * voices started, paused, ended or changed volume. Most tests read this from a recording backend,
 * which keeps both a history of calls and the voices still alive. Time moves only when a test
 * steps the world, by half a second by default or by an explicit amount where a finer one is
 * needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

using Kind = RecordingBackend::Kind;

class AudioTest : public test_support::WorldTest {
  protected:
    AudioTest() : WorldTest(0.5) {}
    void SetUp() override {
        // Setting no backend brings the recording one back, so this has to come before rec is
        // fetched. The backend and the clip lengths are static state of Audio, which is why they
        // are reset both before and after each test.
        Audio::SetBackend(nullptr);
        Audio::ClearClipLengths();
        Audio::SetClipLength("Music_BG_Clip", 30);
        Audio::SetClipLength("Victory", 2);
        Audio::SetClipLength("Punch", 0.3f);
        rec = Audio::Recording();
        source = GameObject::Create("Music")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        Audio::SetBackend(nullptr);
        Audio::ClearClipLengths();
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const auto& e : rec->entries()) out.push_back(e.kind);
        return out;
    }
    // Clips of the voices that are not paused. Volume is not looked at, so a muted voice still
    // counts.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> out;
        for (const auto& v : rec->Voices())
            if (!v.paused) out.push_back(v.start.clip);
        return out;
    }

    RecordingBackend* rec = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipPlaysForItsLengthOfGameTimeUnlessLooping) {
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        // Drops the entries of the previous round, so that Kinds() below sees only this one.
        rec->Clear();
        source->SetClip("Victory");
        source->SetLoop(looping);
        source->Play();
        double startedAt = world.time();
        // Three steps of 0.5 reach 1.5 of the clip's 2 seconds; the next step lands exactly on its
        // end.
        Step(3);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), 1.5f, 1e-4);
        Step();
        EXPECT_EQ(source->isPlaying(), looping);
        if (looping) {
            Step();
            // Five steps make 2.5 seconds, which is 0.5 into the second pass of a 2-second clip.
            EXPECT_NEAR(source->time(), 0.5f, 1e-4) << "wraps into the next pass";
            source->Stop();
            EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
        } else {
            // A clip that runs out is recorded as Finish, while one cut short by the caller is
            // recorded as Stop.
            EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Finish}));
            EXPECT_NEAR(rec->entries().back().time - startedAt, 2.0, 1e-6);
            EXPECT_FLOAT_EQ(source->time(), 0);
        }
    }
}

TEST_F(AudioTest, EndIsCountedInGameTime) {
    source->SetClip("Victory");
    source->Play();
    world.SetTimeScale(0);
    Step(10);
    EXPECT_TRUE(source->isPlaying()) << "frozen game time freezes the clip";
    // At scale 2 each half-second step is worth one second, so two steps cover the 2-second clip.
    // The ten frozen steps before added nothing.
    world.SetTimeScale(2);
    Step();
    Step();
    EXPECT_FALSE(source->isPlaying());
}

// Starts a sound from inside a frame instead of between frames. The flag is set by the same call
// that tests it, so only the first Update plays.
class PlaysOnFirstUpdate : public Component {
  public:
    AudioSource* target = nullptr;
    bool done = false;
    void Update() override {
        if (!std::exchange(done, true)) target->PlayOneShot("Punch");
    }
};

TEST_F(AudioTest, SoundStartedDuringAFrameCountsFromTheNext) {
    // The caller updates before the source in the same frame.
    auto* caller = GameObject::Create("Caller")->AddComponent<PlaysOnFirstUpdate>();
    auto* fx = GameObject::Create("Effects")->AddComponent<AudioSource>();
    caller->target = fx;
    // The sound starts within this step, whose 0.1 seconds are not charged to it. Its 0.3 seconds
    // are used up by the next three steps, so it is still playing after the third step and over
    // after the fourth.
    world.Step(0.1);
    EXPECT_TRUE(fx->isPlaying());
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_TRUE(fx->isPlaying());
    world.Step(0.1);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(AudioTest, PauseHoldsAndPlayRestarts) {
    source->SetClip("Victory");
    source->Play();
    Step();
    source->Pause();
    // Pausing twice is harmless: the list of kinds below holds a single Pause before the Resume.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Far longer than the clip, yet the position stays at the 0.5 reached before the pause.
    world.Step(5);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->UnPause();
    Step();
    EXPECT_NEAR(source->time(), 1.0f, 1e-4);
    source->Pause();
    source->Play();  // from the beginning, as a fresh voice
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    // Play on a paused source does not resume it: the held voice gets a Stop and a new one a Play,
    // while UnPause gives a Resume.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Pause, Kind::Stop,
                                          Kind::Play}));
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    source->SetClip("Music_BG_Clip");
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot("Punch", 0.5f);
    source->PlayOneShot("Victory");
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Music_BG_Clip", "Punch", "Victory"}));
    // A one-shot's own scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(rec->Voices()[1].volume, 0.25f);
    EXPECT_TRUE(rec->Voices()[1].start.oneShot);
    // The clip itself is not counted, so three voices give two one-shots.
    EXPECT_EQ(source->oneShotCount(), 2);

    // Exactly the length of Punch, so it ends here while Victory still has 1.7 seconds to go.
    world.Step(0.3);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Music_BG_Clip", "Victory"}));
    source->Stop();  // the one-shots go too
    EXPECT_TRUE(rec->Voices().empty());
    EXPECT_FALSE(source->isPlaying());
    // The history outlives the voices: all three starts are still listed after Stop has ended
    // them.
    EXPECT_EQ(rec->PlayedClips(), (std::vector<std::string>{"Music_BG_Clip", "Punch", "Victory"}));
}

TEST_F(AudioTest, NewClipReplacesThePlayingOne) {
    source->SetClip("Music_BG_Clip");
    source->Play();
    source->SetClip("Music_BG_Merge");
    EXPECT_FALSE(source->isPlaying()) << "changing the clip stops the old one";
    source->Play();
    source->Play();  // restarts
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Music_BG_Merge"}));
    // This counts starts, not voices, so the restart makes it 2 although only one voice sounds.
    EXPECT_EQ(rec->PlayCount("Music_BG_Merge"), 2);
    EXPECT_TRUE(rec->IsSounding("Music_BG_Merge"));
    EXPECT_FALSE(rec->IsSounding("Music_BG_Clip"));
}

TEST_F(AudioTest, VolumeAndMuteReachTheBackend) {
    source->SetClip("Music_BG_Clip");
    source->Play();
    source->SetVolume(0.3f);
    source->SetVolume(NAN);
    source->SetMute(true);
    source->SetVolume(1.5f);  // muted: still silent
    source->SetMute(false);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    std::vector<float> volumes;
    for (const auto& e : rec->entries())
        if (e.kind == Kind::Volume) volumes.push_back(e.volume);
    // Only changes that can be heard are sent: 0.3 goes out, NaN is ignored, muting sends 0, and
    // the 1.5 set while muted is stored as 1 and sent on unmuting.
    EXPECT_EQ(volumes, (std::vector<float>{0.3f, 0, 1}));
}

TEST_F(AudioTest, SwitchedOffSourceFallsSilentAndCannotStart) {
    source->SetClip("Music_BG_Clip");
    source->Play();
    source->PlayOneShot("Punch");
    // Deactivating the object ends its voices, the one-shot as well as the clip.
    source->gameObject().SetActive(false);
    EXPECT_TRUE(rec->Voices().empty());
    LogCapture logs;
    source->Play();
    source->PlayOneShot("Victory");
    EXPECT_EQ(logs.Count(LogKind::Warning), 2);
    // Switching the object back on does not revive the music that was cut off; the voices are
    // still empty below.
    source->gameObject().SetActive(true);
    source->PlayOneShot("");
    EXPECT_EQ(rec->PlayCount("Victory"), 0);
    EXPECT_TRUE(rec->Voices().empty());

    source->playOnAwake = true;
    // With playOnAwake set, going off and on again is enough to start the clip, so it applies each
    // time the source is switched on and not just at creation.
    source->gameObject().SetActive(false);
    source->gameObject().SetActive(true);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Music_BG_Clip"}));
}

TEST_F(AudioTest, ClipLengthsComeFromTheRegistry) {
    struct Case {
        const char* clip;
        float seconds;
        bool accepted;
    };
    // The valid length comes first on purpose: the refused ones after it must leave the 0.4 in
    // place.
    const Case cases[] = {{"Laser", 0.4f, true},
                          {"Laser", 0, false},
                          {"Laser", -1, false},
                          {"Laser", NAN, false},
                          {"Laser", INFINITY, false}};
    for (const auto& c : cases) EXPECT_EQ(Audio::SetClipLength(c.clip, c.seconds), c.accepted) << c.seconds;
    EXPECT_FLOAT_EQ(Audio::ClipLength("Laser"), 0.4f);
    EXPECT_FLOAT_EQ(Audio::ClipLength("Unknown"), Audio::DefaultClipLength());
    EXPECT_FALSE(Audio::SetDefaultClipLength(0));
    EXPECT_TRUE(Audio::SetDefaultClipLength(3));
    EXPECT_FLOAT_EQ(Audio::ClipLength("Unknown"), 3);

    source->SetClip("Unknown");
    source->Play();
    // The length travels with the start of the voice, and a clip with no entry of its own gets the
    // current default.
    EXPECT_FLOAT_EQ(rec->Voices().front().start.length, 3);
}

TEST_F(AudioTest, RecordingKeepsTheNewestEntries) {
    // Room for three entries: of the five starts c1 and c2 are dropped and c3 to c5 stay. The
    // limit covers the history only, so all five voices are still alive.
    RecordingBackend small(3);
    for (VoiceId id = 1; id <= 5; ++id) small.Play({id, "c" + std::to_string(id), 1, false, true, "fx", 1});
    ASSERT_EQ(small.entries().size(), 3u);
    EXPECT_EQ(small.entries().front().clip, "c3");
    EXPECT_EQ(small.dropped(), 2u);
    EXPECT_EQ(small.Voices().size(), 5u);
    small.Stop(99, VoiceEnd::Stopped);  // unknown voices are ignored
    EXPECT_EQ(small.entries().size(), 3u);
}

TEST_F(AudioTest, ClientBackendReceivesTheSameCalls) {
    struct Counting : AudioBackend {
        int plays = 0, stops = 0;
        void Play(const VoiceStart&) override { ++plays; }
        void Stop(VoiceId, VoiceEnd) override { ++stops; }
        void Pause(VoiceId) override {}
        void Resume(VoiceId) override {}
        void SetVolume(VoiceId, float) override {}
    };
    auto counting = std::make_shared<Counting>();
    Audio::SetBackend(counting);
    // A backend of the client's own takes the recording one's place, so this test counts calls
    // itself and leaves rec alone.
    EXPECT_EQ(Audio::Recording(), nullptr);
    source->PlayOneShot("Punch");
    // This 0.5 second step outlasts the 0.3 second Punch. The source keeps the time and tells the
    // backend to stop, so a backend need not track lengths.
    Step();
    EXPECT_EQ(counting->plays, 1);
    EXPECT_EQ(counting->stops, 1);
}

}  // namespace
