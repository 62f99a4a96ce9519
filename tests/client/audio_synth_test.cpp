// Sound made by the program: every name the game plays has a clip, loops are loops, and the mixer
// overlaps, pauses, ends and clips voices the way the game's audio sources expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/audio/Mixer.h"
#include "client/audio/Synth.h"

using client::Clip;
using client::Mixer;
using client::Synth;

namespace {

TEST(Synth, EveryGameSoundHasAnAudibleBoundedClip) {
    Synth synth;
    const std::vector<std::string> loops{"Music_BG_Clip", "Music_BG_Merge", "Music_BG_StartFight",
                                         "AirPlane"};
    for (const std::string& name : Synth::Names()) {
        SCOPED_TRACE(name);
        auto clip = synth.Get(name);
        ASSERT_TRUE(clip);
        const bool loop = std::find(loops.begin(), loops.end(), name) != loops.end();
        EXPECT_EQ(clip->loops, loop);
        EXPECT_GT(clip->seconds(), loop ? 1.5f : 0.05f);
        EXPECT_LT(clip->seconds(), loop ? 10.f : 2.f);
        float peak = 0, energy = 0;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            energy += s * s;
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(std::sqrt(energy / static_cast<float>(clip->samples.size())), 0.01f) << "silent";
        EXPECT_EQ(synth.Get(name), clip) << "made once";
    }
    for (const char* silent : {"Click_Clip", "", "NoSuchSound"}) EXPECT_FALSE(synth.Get(silent)) << silent;
}

std::shared_ptr<const Clip> Constant(float value, size_t n, bool loops = false) {
    auto c = std::make_shared<Clip>();
    c->samples.assign(n, value);
    c->loops = loops;
    return c;
}

TEST(Mixer, OverlapsPausesEndsAndClipsVoices) {
    Mixer mixer;
    std::vector<float> out(8);
    mixer.Start(1, Constant(0.25f, 4), 1, false);         // ends after 4 samples
    mixer.Start(2, Constant(0.5f, 3, true), 0.5f, true);  // loops at half volume
    mixer.Mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 0.25f);  // the one-shot has ended
    EXPECT_FLOAT_EQ(out[7], 0.25f);  // the loop went round
    EXPECT_EQ(mixer.voiceCount(), 1);

    mixer.Pause(2, true);
    mixer.Mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    mixer.Pause(2, false);
    mixer.SetVolume(2, 1);
    mixer.Start(3, Constant(0.9f, 8), 1, false);  // together past full scale
    mixer.Mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 1.f);

    mixer.SetMaster(0);
    mixer.Mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[0], 0.f);

    // Ids the mixer does not know (voices that started before it) are ignored.
    mixer.Stop(99);
    mixer.Pause(99, true);
    mixer.SetVolume(99, 0.5f);
    mixer.Start(4, nullptr, 1, false);
    EXPECT_EQ(mixer.voiceCount(), 1);
}

}  // namespace
