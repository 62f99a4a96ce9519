// The runtime on a headless host: what a front end sees of poll -> step -> present.
#include <gtest/gtest.h>

#include <string>

#include "app/AdCloser.h"
#include "app/Finger.h"
#include "core/EventManager.h"
#include "core/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "runtime/Runtime.h"
#include "tests/app/temp_dir.h"

using namespace platform;

namespace {

// Drives a whole runtime through the headless host, with a fresh data directory and a fixed seed
// for each test. The tests steer a run through the host's onPoll callback, which edits the host
// events for a frame, and then compare what the host, the world and the prefs store have counted.
// Tests that need the main scene go through BootToMainScene first. The host and the directory
// belong to the fixture and the runtime is a local of each test, so the runtime is destroyed
// before both.
class FocusProbe : public Component {
  public:
    int lost = 0;
    // Adds the negated bool: losing focus counts 1, regaining it 0.
    void OnApplicationFocus(bool hasFocus) override { lost += !hasFocus; }
};

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetEchoToStderr(false); }
    void TearDown() override { Debug::SetEchoToStderr(true); }

    runtime::RuntimeConfig Config() const {
        runtime::RuntimeConfig c;
        c.seed = 3;
        c.dataDir = dir.path();
        c.fresh = true;
        return c;
    }
    static bool MainSceneUp(runtime::Runtime& rt) {
        // Whatever scene is active, it counts as the main one as soon as it is not the loading
        // scene.
        return rt.world().sceneManager().GetActiveScene().buildIndex() != kLoadingSceneIndex;
    }
    // Boots and plays on until the main scene is up. The launch's app-open ad covers the loading
    // screen until a finger closes it.
    static bool BootToMainScene(runtime::Runtime& rt) {
        if (!rt.Boot()) return false;
        app::Finger finger(rt.world().input());
        app::AdCloser closer(finger);
        // The condition also does work: each check lets the closer act for one frame before it
        // looks at the scene. If the scene is not up when the limit of 3600 is reached, the false
        // result fails the caller's ASSERT.
        return rt.RunUntil(
            [&] {
                closer.Frame();
                return MainSceneUp(rt);
            },
            3600);
    }

    TempDir dir;
    HeadlessHost host;
};

TEST_F(RuntimeTest, FramesArePolledSteppedAndPresentedWithAViewOfTheMainScene) {
    // Has to be asked for: by default the host is handed no view, as the next test checks.
    host.keepFrameView = true;
    int polls = 0;
    // Set before the runtime exists, so the frames of the boot are counted too and the total can
    // be compared with rt.frames().
    host.onPoll = [&](InputSystem&, HostEvents&) { ++polls; };
    runtime::Runtime rt(host, Config());
    ASSERT_TRUE(rt.ok()) << rt.error();
    ASSERT_TRUE(BootToMainScene(rt));
    rt.Frame();
    EXPECT_EQ(polls, rt.frames());
    EXPECT_EQ(host.presented(), rt.frames());
    EXPECT_NEAR(rt.world().unscaledTime(), rt.frames() * HeadlessHost::kFrameStep, 1e-9)
        << "one fixed frame each";
    ASSERT_EQ(host.lastView(), &rt.frameView());
    const FrameView& view = rt.frameView();
    EXPECT_EQ(view.frame, rt.world().frameCount());
    EXPECT_TRUE(view.camera.present);
    EXPECT_FALSE(view.items.empty()) << "track, crowd and grid are drawn";
    EXPECT_FALSE(view.widgets.empty()) << "the home screen is up";
}

TEST_F(RuntimeTest, HostEventsReachTheGameAndAQuitEndsTheLoop) {
    runtime::Runtime rt(host, Config());
    ASSERT_TRUE(rt.Boot());
    auto* probe = GameObject::Create("probe")->AddComponent<FocusProbe>();
    int pauses = 0, resumes = 0;
    rt.world().phases().AddUnowned(FramePhase::ApplicationPause, [&] { ++pauses; });
    rt.world().phases().AddUnowned(FramePhase::ApplicationResume, [&] { ++resumes; });

    host.onPoll = [](InputSystem&, HostEvents& e) {
        e.focused = false;
        e.paused = true;
    };
    EXPECT_TRUE(rt.Frame());
    host.onPoll = [](InputSystem&, HostEvents& e) { e.paused = false; };
    EXPECT_TRUE(rt.Frame());
    EXPECT_EQ(probe->lost, 1);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(host.lastView()) << "no views unless the host asks";

    host.onPoll = {};
    host.RequestQuit();
    EXPECT_FALSE(rt.Frame()) << "the frame runs, then the loop ends";
    const long frames = rt.frames();
    // The condition is never true, so only the earlier quit can end this call. The unchanged frame
    // count shows that none of the 10 allowed frames ran.
    EXPECT_FALSE(rt.RunUntil([] { return false; }, 10));
    EXPECT_EQ(rt.frames(), frames);
}

// The auto-flush waits for real time, however many game seconds pass; pause and a level's end
// flush at once.
TEST_F(RuntimeTest, TheStoreFlushesOnRealTimeAndAtPauseAndLevelEnd) {
    double now = 1000;
    PlayerPrefs::SetClock([&] { return now; });
    // A guard object, because a failed ASSERT returns early and the clock refers to the local
    // `now`. It is declared after `now` and before the runtime, so the runtime goes first with its
    // clock still working, and the clock is reset before `now` is gone.
    struct Restore {
        ~Restore() { PlayerPrefs::SetClock(nullptr); }
    } restore;
    runtime::Runtime rt(host, Config());
    ASSERT_TRUE(BootToMainScene(rt));
    PrefsStore& store = PlayerPrefs::Current();
    ASSERT_TRUE(store.IsPersistent());

    // The boot may have saved already, so the later counts are relative to this one.
    const int saves = store.SaveCount();
    PlayerPrefs::SetInt("probe", 1);
    for (int i = 0; i < 600; ++i) rt.Frame();  // ten game seconds, no real time
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.SaveCount(), saves);
    now += store.AutoFlushInterval();
    rt.Frame();
    EXPECT_EQ(store.SaveCount(), saves + 1) << "flushed a real second after the change";

    PlayerPrefs::SetInt("probe", 2);
    host.onPoll = [](InputSystem&, HostEvents& e) { e.paused = true; };
    rt.Frame();
    EXPECT_EQ(store.SaveCount(), saves + 2) << "flushed on pause";
    host.onPoll = [](InputSystem&, HostEvents& e) { e.paused = false; };
    rt.Frame();

    PlayerPrefs::SetInt("probe", 3);
    ASSERT_TRUE(EventManager::instance);
    // No frame runs between this call and the checks, so the flush has to happen within the call
    // itself.
    EventManager::instance->RestartRound();
    EXPECT_EQ(store.SaveCount(), saves + 3) << "flushed when a level ends";
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(RuntimeTest, BrokenContentIsAClearErrorAndNothingBoots) {
    auto config = Config();
    // The constructor reports the missing directory through ok() and error() and does not throw,
    // so the test can still call Boot() and see it refuse.
    config.contentDir = dir.path() / "missing";
    runtime::Runtime rt(host, config);
    EXPECT_FALSE(rt.ok());
    EXPECT_NE(rt.error().find("characters.json"), std::string::npos) << "names the file: " << rt.error();
    EXPECT_FALSE(rt.Boot());
}

}  // namespace
