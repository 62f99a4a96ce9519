/*
 * Asks the music and vibration components for sounds and buzzes by their public calls and checks
 * what reaches the audio recorder, the sources and the counters. Music requests go in by name, so
 * the tests compare three views of one request: the source that took it, the clip the recorder
 * heard and the name kept in the history. The shared flags in VariableSystem decide whether the
 * callback calls have an effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VariableSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/log/BoundedHistory.h"
#include "screens/Music.h"
#include "screens/Vibrationsoft.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

class ScreensMusicTest : public ScreenTest {
  protected:
    // A null backend must leave the recorder in place. The tests read their results from it, so
    // the setup stops if there is none.
    void SetUp() override {
        ScreenTest::SetUp();
        music = GameObject::Create("Music")->AddComponent<Music>();
        Audio::SetBackend(nullptr);
        rec = Audio::Recording();
        ASSERT_NE(rec, nullptr);
    }
    // Gives the clips of the voices that are not paused, in the recorder's order. A paused loop is
    // still a voice, so it has to be filtered out here.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> out;
        for (const auto& v : rec->Voices())
            if (!v.paused) out.push_back(v.start.clip);
        return out;
    }

    Music* music = nullptr;
    RecordingBackend* rec = nullptr;
};

// Covers the three kinds of source: the looping background, the airplane and the overlapping
// effects.
TEST_F(ScreensMusicTest, SoundsGoToTheirSourcesByName) {
    music->CallbackMusic("Music_Bg");
    music->CallbackMusic("Music_Bg_Merge");
    EXPECT_EQ(music->audioSrc_BG->clip(), music->Music_BG_Merge);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Music_BG_Merge"}))
        << "a new background replaces the old";
    EXPECT_TRUE(music->audioSrc_BG->loop());

    music->CallbackMusic("AirPlane");
    EXPECT_TRUE(music->audioSrc_Airplane->isPlaying());
    EXPECT_EQ(music->audioSrc_Airplane->clip(), music->AirPlane);

    // Two effects in one frame overlap on the effects source.
    music->CallbackMusic("Victory");
    music->CallbackMusic("Punch");
    EXPECT_EQ(music->audioSrc_Btn_click->oneShotCount(), 2);
    // Names without a sound are ignored, and case counts: "music_bg" is not "Music_Bg". The two
    // lists below show that these requests leave no trace.
    for (const char* silent : {"Click_Clip", "NoSuchSound", "music_bg"}) music->CallbackMusic(silent);
    // The recorder holds clip names and the history holds requested names, so the first entry is
    // "Music_BG_Clip" here and "Music_Bg" there.
    EXPECT_EQ(rec->PlayedClips(),
              (std::vector<std::string>{"Music_BG_Clip", "Music_BG_Merge", "AirPlane", "Victory", "Punch"}));
    EXPECT_EQ(music->played,
              (std::vector<std::string>{"Music_Bg", "Music_Bg_Merge", "AirPlane", "Victory", "Punch"}));
}

TEST_F(ScreensMusicTest, TheHistoryOfPlayedSoundsStaysBounded) {
    // Thousands of levels play hundreds of thousands of sounds; only the newest are kept.
    for (size_t i = 0; i < 3 * platform::kHistoryLength; ++i)
        music->CallbackMusic(i % 2 ? "Punch" : "Victory");
    music->CallbackMusic("Laser");
    // The loop asks for three times the limit and "Laser" adds one more. Counting from zero, the
    // oldest sound kept has an odd number, which the loop gave to "Punch".
    ASSERT_EQ(music->played.size(), platform::kHistoryLength);
    EXPECT_EQ(music->played.back(), "Laser");
    EXPECT_EQ(music->played.front(), "Punch");  // sound 513 of 769: the oldest are gone
}

TEST_F(ScreensMusicTest, WithMusicOffTheCallbackPausesTheLoopsAndNothingPlays) {
    music->CallbackMusic("Music_Bg");
    music->CallbackMusic("AirPlane");
    // Empties the record of the two loops started above, so that the empty list expected at the
    // end speaks for the requests made with music off.
    rec->Clear();
    VariableSystem::isMusic(false);

    // Both calls are refused while music is off, but they differ in a side effect: CallbackMusic
    // also pauses the running loops, and PlayerMusic leaves them as they are.
    music->PlayerMusic("Victory");
    EXPECT_FALSE(music->audioSrc_BG->isPaused()) << "PlayerMusic alone does nothing at all";

    music->CallbackMusic("Victory");
    EXPECT_TRUE(music->audioSrc_BG->isPaused());
    EXPECT_TRUE(music->audioSrc_Airplane->isPaused());
    EXPECT_EQ(music->audioSrc_Btn_click->oneShotCount(), 0);
    EXPECT_TRUE(rec->PlayedClips().empty());

    // Switched on again, the background request restarts the music.
    VariableSystem::isMusic(true);
    music->CallbackMusic("Music_Bg");
    EXPECT_TRUE(music->audioSrc_BG->isPlaying());
    EXPECT_FALSE(music->audioSrc_BG->isPaused());
}

TEST_F(ScreensMusicTest, SourcesSetInTheSceneAreKept) {
    GameObject* go = GameObject::Create("Music2");
    // The object stays inactive while the component is added, which leaves time to assign a source
    // before it wakes. Waking must fill in the missing effects source but not replace the assigned
    // one, and the newer component becomes the instance.
    go->SetActive(false);
    auto* other = go->AddComponent<Music>();
    auto* bg = GameObject::Create("SceneBg")->AddComponent<AudioSource>();
    other->audioSrc_BG = bg;
    go->SetActive(true);
    EXPECT_EQ(other->audioSrc_BG.Get(), bg);
    EXPECT_TRUE(other->audioSrc_Btn_click);
    EXPECT_EQ(Music::instance.Get(), other);
}

class ScreensVibrationTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        haptics = GameObject::Create("Vibrationsoft")->AddComponent<Vibrationsoft>();
    }
    Vibrationsoft* haptics = nullptr;
};

// The counters carry on from one pass to the next, so each pass compares with its own starting
// values. With the switch on, the callback and the player call add up to 2; with it off, only the
// player call counts, which gives 1.
TEST_F(ScreensVibrationTest, CallbacksFollowTheSwitchAndThePlayersDoNot) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        VariableSystem::isVibration(on);
        int light = haptics->lightImpacts, soft = haptics->softVibrations;
        haptics->CallbackVibration();
        haptics->CallbackVibrationSoft();
        EXPECT_EQ(haptics->lightImpacts - light, on ? 1 : 0);
        EXPECT_EQ(haptics->softVibrations - soft, on ? 1 : 0);
        haptics->PlayerVibration();
        haptics->PlayerVibrationSoft();
        EXPECT_EQ(haptics->lightImpacts - light, on ? 2 : 1);
        EXPECT_EQ(haptics->softVibrations - soft, on ? 2 : 1);
    }
}

// The checks at 0.4 and 0.6 seconds stand on both sides of the 0.5 second delay. The impact
// counter stays at zero, so this overload must not be relied on for a buzz.
TEST_F(ScreensVibrationTest, DelayedCallbackOnlyLogs) {
    LogCapture log;
    haptics->CallbackVibration(0.5f);
    StepSeconds(0.4);
    EXPECT_FALSE(log.Contains("Vibrated"));
    StepSeconds(0.2);
    EXPECT_TRUE(log.Contains("Vibrated"));
    EXPECT_EQ(haptics->lightImpacts, 0);
}

}  // namespace
