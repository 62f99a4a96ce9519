/*
 * Plays the loading scene one frame at a time and checks its bar, its percent text, the moment the
 * app-open ad is asked for and the hand-over to the main scene. Boot registers the scenes and
 * keeps pointers to the loader, the ad facade, the slider and the text, which stay null until
 * then. StepAndLook then runs a frame and copies what it shows into a Frame. Preferences and the
 * ad setting are shared state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/SX_Interface.h"
#include "core/GameScenes.h"
#include "core/LoadMainScene.h"
#include "core/VariableSystem.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/sim/AdScreens.h"
#include "platform/settings/Settings.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

class LoadMainSceneTest : public test_support::WorldTest {
  protected:
    // Frames here are a sixtieth of a second, which the tests count on: 240 steps make four
    // seconds.
    LoadMainSceneTest() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override {
        PlayerPrefs::Close();
        // Nobody is there to tap the app-open ad away.
        Settings::Shared().Set("ads.sim.auto_close", "0");
    }
    void TearDown() override {
        // The settings object is shared by the whole process, so the override would otherwise
        // reach later tests.
        Settings::Shared().Unset("ads.sim.auto_close");
        PlayerPrefs::Close();
    }

    // Boots the loading scene, with the ad facade on an object that outlives it.
    void Boot() {
        RegisterGameScenes(
            world.sceneManager(), [] { GameObject::Create("MainMarker"); },
            [this](LoadMainScene& built) {
                loader = &built;
                GameObject* services = GameObject::Create("Services");
                ads = services->AddComponent<SX_Interface>();
                DontDestroyOnLoad(services);
            });
        ASSERT_TRUE(world.sceneManager().Boot(kLoadingSceneIndex));
        // The loader pointer is filled in by the callback above, so these reads have to come after
        // the scene has booted.
        slider = loader->loadingSlider.Get();
        text = loader->loadingText.Get();
    }

    struct Frame {
        float value;
        std::string text;
        int appOpenRequests;
        bool mainShown;
    };
    // One frame, and what it shows.
    Frame StepAndLook() {
        Step();
        bool main = GameObject::Find("MainMarker") != nullptr;
        // Once the marker exists the loading scene has been replaced, so its slider and text must
        // not be read. The ad facade can still be asked, as its object was kept across the load.
        if (main) return {1, "", ads->CountCalls("ShowAppOpenAd"), true};
        return {slider->value(), text->text, ads->CountCalls("ShowAppOpenAd"), false};
    }

    LoadMainScene* loader = nullptr;
    SX_Interface* ads = nullptr;
    Slider* slider = nullptr;
    Text* text = nullptr;
};

TEST(LoadMainScenePercentTest, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        const char* text;
    };
    // Eighths are exact in binary, so these are true ties: 0.125 gives 12.5 and goes down to 12,
    // 0.375 gives 37.5 and goes up to 38.
    for (Case c : {Case{0, "0%"}, Case{0.5f, "50%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"},
                   Case{0.625f, "62%"}, Case{0.875f, "88%"}, Case{0.96f, "96%"}, Case{1, "100%"}})
        EXPECT_EQ(LoadMainScene::PercentText(c.value), c.text) << c.value;
}

TEST_F(LoadMainSceneTest, FillsInEightSecondsAsksForTheAppOpenAdOnceThenShowsTheMainScene) {
    Boot();
    EXPECT_TRUE(ads->isJustLaunch);
    // Frames are counted from 1, so -1 can only mean "not seen yet".
    int frames = 0, barFullAt = -1, mainAt = -1, adAt = -1, adFrames = 0;
    bool sawHalf = false;
    float lastValue = 0;
    bool adBefore = false;
    // The limit ends the test if the main scene never comes.
    while (frames < 1000) {
        Frame f = StepAndLook();
        ++frames;
        // The app-open ad freezes the game, and the bar with it.
        // (Its first frame had begun before it froze the clock.)
        const bool ad = FindObjectOfType<sdk::FullScreenAdView>() != nullptr && !f.mainShown;
        if (ad && adBefore) {
            ++adFrames;
            EXPECT_EQ(f.value, lastValue);
        }
        adBefore = ad;
        lastValue = f.value;
        if (f.mainShown) {
            mainAt = frames;
            break;
        }
        // The small tolerance allows for rounding in the summed frame times.
        if (!sawHalf && f.value >= 0.5f - 1e-4f) {
            sawHalf = true;
            EXPECT_EQ(f.text, "50%");
        }
        // Eight seconds are 480 frames, so the first value to reach 0.96 is 461/480 = 0.9604,
        // shown as 96%.
        if (adAt < 0 && f.appOpenRequests == 1) {
            adAt = frames;
            EXPECT_GE(f.value, 0.96f);
            EXPECT_EQ(f.text, "96%");
            EXPECT_FALSE(ads->isJustLaunch);
        }
        // Checked after the block above, so the frame that makes the request is already exempt.
        if (adAt < 0) {
            EXPECT_LT(f.value, 0.96f);
        }
        if (barFullAt < 0 && f.value >= 1) barFullAt = frames;
    }
    ASSERT_GT(barFullAt, 0);
    EXPECT_GT(adFrames, 60 * 4) << "the app-open ad was up for its length";
    // Game time stands still under the ad, so the total stays eight seconds although many more
    // frames have run.
    EXPECT_NEAR(world.time(), 8.0, 3.0 / 60);
    EXPECT_EQ(mainAt, barFullAt + 1);  // the first frame after the bar is full
    EXPECT_EQ(ads->CountCalls("ShowAppOpenAd"), 1);
    EXPECT_EQ(GameObject::Find("LoadingCanvas"), nullptr);
    EXPECT_EQ(SX_Interface::current.Get(), ads);  // the services outlive the loading scene
}

TEST_F(LoadMainSceneTest, WithAdsSwitchedOffNoAppOpenAdIsAskedFor) {
    // Storing true here is what switches the ads off.
    VariableSystem::isShowAds(true);
    Boot();
    Frame f{};
    for (int i = 0; i < 1000 && !f.mainShown; ++i) f = StepAndLook();
    EXPECT_TRUE(f.mainShown);
    EXPECT_TRUE(ads->calls.empty());
    EXPECT_TRUE(ads->isJustLaunch);
}

TEST_F(LoadMainSceneTest, TheBarCountsGameTime) {
    Boot();
    world.SetTimeScale(0.5f);
    Step(240);  // four seconds of real time
    // Half speed turns four real seconds into two of game time, and 2 / 8 = 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    EXPECT_EQ(text->text, "25%");
}

TEST_F(LoadMainSceneTest, WithoutAMainSceneItReportsAndStays) {
    LogCapture log;
    // Boot is not called, so the game's scenes are not registered and there is no main scene to
    // load.
    GameObject::Create("Loader")->AddComponent<LoadMainScene>();
    Step();
    EXPECT_TRUE(log.ContainsError("main scene"));
    EXPECT_EQ(LoadMainScene::instance->gameObject().name(), "Loader");
}

}  // namespace
