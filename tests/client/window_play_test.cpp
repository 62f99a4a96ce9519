// The client as a player sees it: the bot plays one level in a real window (under Xvfb with Mesa's
// software GL in CI), and the pictures are read like a person would look at them. Without a
// display the test is skipped; scripts/client-test runs it under Xvfb.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/GameSession.h"
#include "app/Player.h"
#include "client/SdlHost.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/FrameView.h"
#include "platform/ui/Graphic.h"
#include "runner/CharacterNumberControl.h"
#include "tests/client/PictureCheck.h"
#include "tests/client/WindowTest.h"
#include "tests/support/test_files.h"
#include "track/ChoiceClaimObstacle.h"
#include "track/Platform.h"

using namespace platform;
using client::testing::CountLike;
using client::testing::DistinctColors;
using client::testing::LooksLike;
using client::testing::Picture;

namespace {

// Where the pictures go.
std::filesystem::path ShotDir() {
    return test_support::ScreenshotDir();
}

// Projects a world point into the game's 720 x 1280 screen space, the space Picture::AtGame reads.
// The z of the projected point is its depth, so z <= 0 means behind the camera, where x and y
// would still look plausible. Gives nullopt for that, for a point off the screen and when there is
// no main camera.
std::optional<Vec2> OnScreen(Vec3 world) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > 720 || s.y > 1280) return std::nullopt;
    return Vec2{s.x, s.y};
}

// Takes the colour of each Visual under the crowd's object, not that of a renderer's material.
// Soldiers of one colour repeat it in the list, which is harmless because CountLike counts a pixel
// once if it matches any entry.
std::vector<Color> CrowdColors(const CharacterNumberControl& crowd) {
    std::vector<Color> out;
    for (auto* v : crowd.gameObject().GetComponentsInChildren<Visual>()) out.push_back(v->color);
    return out;
}

// The first gate whose labels stand 10 to 30 units ahead of the crowd.
ChoiceClaimObstacle* GateAhead(float crowdZ) {
    // Gates come in the order FindObjectsOfType gives them; nothing here sorts them by distance,
    // so the result need not be the nearest.
    for (auto* gate : FindObjectsOfType<ChoiceClaimObstacle>()) {
        const float dz = gate->transform().position().z - crowdZ;
        // Both limits are exclusive. With the crowd at z 50, a gate at 65 qualifies, while one at
        // 60 or 80 does not. A gate with no text in its first option is passed over; the second
        // option is left for the caller to check.
        if (dz > 10 && dz < 30 && gate->option1Text && !gate->option1Text->text.empty()) return gate;
    }
    return nullptr;
}

// What the checks need from one moment of the run, held by value. The checks come after the
// session has shut down, so no pointer into the world may be kept here.
struct RunShot {
    Picture picture;
    Color road;
    std::vector<Color> crowd;
    std::vector<std::pair<Vec2, Color>> labels;  // screen centre and colour of each gate label
    std::vector<Vec2> belowLabels;               // a point well below each label, on the wall or road
};

using WindowPlay = client::testing::WindowTest;

// The pictures are taken inside the onFrame hook while PlayLevels drives the bot, and judged only
// after the session has shut down. An ASSERT leaves the function at once, so this order also means
// a failed picture check cannot skip the teardown.
TEST_F(WindowPlay, BotLevelShowsTheRoadTheCrowdTheGateLabelsAndTheGrid) {
    const auto dataDir = ShotDir() / "data";
    std::filesystem::remove_all(dataDir);
    app::Options options;
    options.fast = true;
    options.fresh = true;
    options.dataDir = dataDir.string();
    options.levels = 1;
    options.quiet = true;

    client::SdlHost host(*window_, nullptr, {false, true, false, false});
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    app::GameSession session(options, &host);
    ASSERT_TRUE(session.ok()) << session.error();
    // The session needs the host to be built and the host needs the session's world, hence this
    // second step. The session is declared later and so destroyed first; Attach(nullptr) at the
    // end keeps the host from holding a pointer to a world that is gone.
    host.Attach(&session.world());
    FrameView view;
    // Draws the world as it stands now, for a picture to read.
    auto draw = [&] {
        FillFrameView(session.world(), view);
        host.Draw(view);
    };

    // Empty means the moment has not come yet. The hook uses this to take each picture once, and
    // the checks use it to report a moment that never came.
    std::optional<RunShot> run;
    std::optional<Picture> grid;
    bool sawResult = false;
    // Game time at which the Merge phase was first seen; negative until then.
    double mergeSince = -1;
    // Call it after draw() and before host.Show(), so that the pixels are those of the frame just
    // drawn.
    auto capture = [&] {
        Picture p;
        p.width = window_->drawableWidth();
        p.height = window_->drawableHeight();
        p.rgba = host.Capture();
        return p;
    };

    app::PlayHooks hooks;
    hooks.onFrame = [&](app::BotPhase phase, const app::LevelRecord&) {
        World& world = session.world();
        const auto* crowd = FindObjectOfType<CharacterNumberControl>();
        // Waits for a crowd with soldiers in it, since the later checks look for the crowd's
        // colours in the picture.
        if (phase == app::BotPhase::Run && !run && crowd && crowd->SoldierCount() > 0) {
            const float z = crowd->transform().position().z;
            if (ChoiceClaimObstacle* gate = GateAhead(z)) {
                draw();
                RunShot shot;
                shot.picture = capture();
                auto* platform = FindObjectOfType<Platform>();
                // The expected colour is read from the level's own material, so the check follows
                // whatever colour this level's road has.
                shot.road = platform->topPlatform.front()->sharedMaterial()->color();
                shot.crowd = CrowdColors(*crowd);
                for (const Ref<Text>& t : {gate->option1Text, gate->option2Text}) {
                    if (!t || t->text.empty()) continue;
                    const Vec3 at = t->transform().position();
                    if (auto s = OnScreen(at)) shot.labels.push_back({*s, t->color});
                    // The same place 1.2 world units lower, where the label's colour must not
                    // appear.
                    if (auto s = OnScreen(at - Vec3{0, 1.2f, 0})) shot.belowLabels.push_back(*s);
                }
                run = std::move(shot);
                host.Show();
                return;
            }
        }
        if (phase == app::BotPhase::Merge && mergeSince < 0) mergeSince = world.time();
        // Measured in game time from the first Merge frame: if that was at 40.0, the picture is
        // taken on the first Merge frame later than 42.5.
        if (phase == app::BotPhase::Merge && !grid && world.time() - mergeSince > 2.5) {
            draw();
            grid = capture();
            host.Show();
            return;
        }
        if (phase == app::BotPhase::Result) sawResult = true;
    };
    app::PlayOutcome out = app::PlayLevels(session, options, nullptr, hooks);
    session.Shutdown();
    host.Attach(nullptr);

    ASSERT_EQ(out.report.levels.size(), 1u);
    const app::LevelRecord& level = out.report.levels[0];
    // Winning is not required: a defeat on the grid passes too. With another outcome the message
    // tells where the level got stuck.
    EXPECT_TRUE(level.outcome == app::Outcome::Victory || level.outcome == app::Outcome::DefeatOnGrid)
        << app::ToString(level.outcome) << " " << level.stuckIn;
    EXPECT_TRUE(sawResult) << "the level never reached its result screen";

    ASSERT_TRUE(run) << "no moment with a gate ahead of the crowd";
    const Picture& p = run->picture;
    EXPECT_TRUE(p.Write((ShotDir() / "run.png").string()));
    EXPECT_GT(DistinctColors(p), 20) << "the running picture is blank";
    // The road right in front of the crowd, in the middle of the picture's width.
    int roadPixels = CountLike(p, {run->road}, p.height / 2, p.height);
    // Rows count from the top, so this is the lower half. In a 450 x 800 picture that is 180000
    // pixels, of which more than 36000, a fifth, must look like the road.
    EXPECT_GT(roadPixels, p.width * p.height / 10) << "the road's colour fills too little of the lower half";
    EXPECT_GT(CountLike(p, run->crowd, p.height / 2, p.height), 40) << "no crowd colour in the lower half";
    // A comparison rather than a fixed limit, so a few background pixels of a similar colour near
    // the top do not fail it.
    EXPECT_LT(CountLike(p, run->crowd, 0, p.height / 4), CountLike(p, run->crowd, p.height / 2, p.height));
    ASSERT_FALSE(run->labels.empty()) << "the gate labels are off the screen";
    for (size_t i = 0; i < run->labels.size(); ++i) {
        const auto& [at, color] = run->labels[i];
        // The label's text: some of its glyph pixels lie close around the label's place.
        bool near = false;
        // Samples up to 96 game units across and 48 high in steps of 2, and stops at the first
        // match. The shade range is narrower than LooksLike's default, so a much darker surface of
        // the same hue does not pass for text.
        for (float dy = -24; dy <= 24 && !near; dy += 2)
            for (float dx = -48; dx <= 48 && !near; dx += 2)
                near = LooksLike(p.AtGame({at.x + dx, at.y + dy}), color, 0.8f, 1.2f);
        EXPECT_TRUE(near) << "no label text at the label's place (" << at.x << ", " << at.y << ")";
        if (i < run->belowLabels.size()) {
            EXPECT_FALSE(LooksLike(p.AtGame(run->belowLabels[i]), color, 0.8f, 1.2f))
                << "the label reaches far below its place";
        }
    }

    ASSERT_TRUE(grid) << "the merge grid was never shown";
    EXPECT_TRUE(grid->Write((ShotDir() / "grid.png").string()));
    EXPECT_GT(DistinctColors(*grid), 20) << "the grid picture is blank";
}

}  // namespace

namespace {

// Queues a left-button mouse event in window pixels, y downwards. SDL_Event is a union, so only
// the member that belongs to the type may be filled in. SDL copies the event, and the game sees it
// when a later frame reads the queue.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

// Resizes the window of the current GL context and waits up to 50 x 10 ms for the size to be
// reported, then carries on either way. SDL_PumpEvents gathers events without removing them, so
// they are still queued for the next frame.
void ResizeWindow(int w, int h) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
    // Let the window system apply it before the next events are read.
    for (int i = 0; i < 50; ++i) {
        int cw = 0, ch = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &cw, &ch);
        if (cw == w && ch == h) break;
        SDL_Delay(10);
        SDL_PumpEvents();
    }
}

TEST_F(WindowPlay, MouseIsTheFingerWithTheBarsMappedOutAtAnyWindowSize) {
    const auto dataDir = ShotDir() / "mouse-data";
    std::filesystem::remove_all(dataDir);
    app::Options options;
    options.fast = true;
    options.fresh = true;
    options.dataDir = dataDir.string();
    client::SdlHost host(*window_, nullptr, {true, true, false, true});
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    app::GameSession session(options, &host);
    ASSERT_TRUE(session.ok()) << session.error();
    host.Attach(&session.world());
    ASSERT_TRUE(session.Boot());
    InputSystem& input = session.world().input();
    // One frame per event, so a press, a move and a release are each seen as a phase of their own.
    // The touches are returned as a copy, which stays valid when the next frame changes the
    // input's list.
    auto touch = [&](Uint32 type, int x, int y) {
        PushMouse(type, x, y);
        session.StepFrame();
        return input.touches();
    };

    // 450 x 800: the window is the picture.
    auto t = touch(SDL_MOUSEBUTTONDOWN, 225, 400);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    // 225 / 450 x 720 = 360, and (1 - 400 / 800) x 1280 = 640, as the game's y runs upwards. One
    // window pixel is 1.6 game units, so a tolerance of 1 is less than a pixel.
    EXPECT_NEAR(t[0].position.x, 360, 1);
    EXPECT_NEAR(t[0].position.y, 640, 1);
    t = touch(SDL_MOUSEMOTION, 300, 200);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(t[0].position.x, 480, 1);
    EXPECT_NEAR(t[0].position.y, 960, 1);
    t = touch(SDL_MOUSEBUTTONUP, 300, 200);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);

    // Twice as wide: bars left and right; a press on a bar is nothing.
    ResizeWindow(900, 800);
    // The picture stays 450 wide, which leaves bars of 225 on each side; x 100 lies on the left
    // one.
    EXPECT_TRUE(touch(SDL_MOUSEBUTTONDOWN, 100, 400).empty());
    touch(SDL_MOUSEBUTTONUP, 100, 400);
    t = touch(SDL_MOUSEBUTTONDOWN, 450, 400);
    ASSERT_EQ(t.size(), 1u);
    // The bar is taken off first: (450 - 225) / 450 x 720 = 360.
    EXPECT_NEAR(t[0].position.x, 360, 1);
    touch(SDL_MOUSEBUTTONUP, 450, 400);

    // A 1 x 1 window still draws and the game goes on.
    ResizeWindow(1, 1);
    const double before = session.world().time();
    for (int i = 0; i < 10; ++i) session.StepFrame();
    EXPECT_GT(session.world().time(), before);
    // GL keeps an error flag set until it is read, so one call after the loop also catches an
    // error raised in an earlier frame.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ResizeWindow(450, 800);
    session.Shutdown();
    host.Attach(nullptr);
}

}  // namespace

namespace {

TEST_F(WindowPlay, MinimisedTheGameWaitsAndTheStoreIsFlushed) {
    const auto dataDir = ShotDir() / "pause-data";
    std::filesystem::remove_all(dataDir);
    app::Options options;
    options.fresh = true;
    options.dataDir = dataDir.string();
    client::SdlHost host(*window_, nullptr, {true, false, true, true});  // the player's real time
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    app::GameSession session(options, &host);
    ASSERT_TRUE(session.ok()) << session.error();
    host.Attach(&session.world());
    ASSERT_TRUE(session.Boot());
    for (int i = 0; i < 5; ++i) session.StepFrame();
    // A value set just now reaches the disk only when something flushes the store.
    PlayerPrefs::SetString("window_test_probe", "minimised");
    // Searches each file directly in the data folder for the key, so the test does not depend on
    // the store's file name.
    auto onDisk = [&] {
        for (const auto& f : std::filesystem::directory_iterator(dataDir)) {
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("window_test_probe") != std::string::npos) return true;
        }
        return false;
    };
    // Without this, a value that was already on disk would make the check after the pause
    // meaningless.
    ASSERT_FALSE(onDisk());

    // Pushes the event instead of minimising the window, so no window manager is needed.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    session.StepFrame();  // reports the pause: the store is written
    EXPECT_TRUE(onDisk()) << "the pause did not flush the store";

    // Back after a while: the frame waited for it, and the time away is not game time.
    std::thread restore([] {
        // The main thread is inside StepFrame while the game is paused, so the event that ends the
        // pause has to come from another thread. SDL allows pushing events from any thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SDL_Event back{};
        back.type = SDL_WINDOWEVENT;
        back.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&back);
    });
    const double gameBefore = session.world().time();
    const auto wallBefore = std::chrono::steady_clock::now();
    session.StepFrame();
    // A std::thread destroyed while still joinable ends the program, so it is joined before
    // anything can leave the test.
    restore.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    EXPECT_GE(wall, 0.35);
    // Had the 400 ms away been counted as game time, the world's clock would have moved by about
    // 0.4 s.
    EXPECT_LT(session.world().time() - gameBefore, 0.1);
    session.Shutdown();
    host.Attach(nullptr);
}

}  // namespace
