// A person's play in the window, recorded, then played again by the headless program to the same
// game. The "person" is the bot, whose touches are turned into the window's mouse events, so they
// take the player's way in (the window system, the letter-box, the pointer); the window also goes
// to the background and loses the focus on the way. Under Xvfb (scripts/client-test).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

#include "app/GameSession.h"
#include "app/PersonPlay.h"
#include "app/Player.h"
#include "app/Replay.h"
#include "client/ClientApp.h"
#include "client/SdlHost.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using Kind = platform::InputSystem::Kind;

namespace {

fs::path WorkDir() {
    fs::path p = test_support::ScreenshotDir() / "record";
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

using test_support::ReadAll;

// The headless program on a recording; its exit code, stderr in `err`.
int Replay(const fs::path& replay, const fs::path& dataDir, std::string& err) {
    const fs::path errFile = dataDir.string() + ".err";
    const std::string command = std::string(QT_PROGRAM_PATH) + " --fast --quiet --replay " + replay.string() +
                                " --data-dir " + dataDir.string() + " > /dev/null 2> " + errFile.string();
    const int status = std::system(command.c_str());
    err = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// A finger event in the game's screen as the window system would send it: a mouse event at the
// window point under it.
void PushAsMouse(const client::Letterbox& box, Kind kind, platform::Vec2 game) {
    SDL_Event e{};
    const int x = static_cast<int>(std::lround(box.x + game.x / client::Letterbox::kGameWidth * box.width));
    const int y =
        static_cast<int>(std::lround(box.y + (1 - game.y / client::Letterbox::kGameHeight) * box.height));
    if (kind == Kind::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = kind == Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = kind == Kind::Press ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

TEST(WindowRecord, APersonsPlayInTheWindowReplaysHeadlessToTheSameGame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/client-test runs this under Xvfb)";
    platform::Debug::SetEchoToStderr(false);
    const fs::path dir = WorkDir();
    std::string error;
    client::WindowOptions wo;
    wo.vsync = false;
    auto window = client::SdlWindow::Open(wo, error);
    ASSERT_TRUE(window) << error;

    app::Options options;
    options.fresh = true;
    options.seed = 4;
    options.levels = 1;
    options.quiet = true;
    options.dataDir = (dir / "played").string();
    options.recordFile = (dir / "person.replay").string();
    {
        // The player's input, fixed steps; not held to real time, so the test does not wait.
        client::SdlHost host(*window, nullptr, {true, true, false, false});
        ASSERT_TRUE(host.Init(error)) << error;
        app::GameSession session(options, &host);
        ASSERT_TRUE(session.ok()) << session.error();
        host.Attach(&session.world());
        app::PersonRecorder recorder(session, options);
        ASSERT_TRUE(recorder.recording());
        host.onEvents = [&](const platform::HostEvents& e) { recorder.Window(e); };

        platform::InputSystem fingerTip;  // the bot's touches, sent on as mouse events
        fingerTip.onQueued = [&](Kind kind, platform::Vec2 at, int finger) {
            if (finger == 0)
                PushAsMouse(window->pointerBox(), kind == Kind::Cancel ? Kind::Release : kind, at);
        };
        app::PlayHooks hooks;
        hooks.configureBot = [&](app::BotConfig& c) { c.fingerInput = &fingerTip; };
        hooks.onLoadingFrame = [&] { recorder.BeforeFrame(); };
        long runFrames = 0;
        hooks.onFrame = [&](app::BotPhase phase, const app::LevelRecord&) {
            recorder.BeforeFrame();
            // Half a second into the run the window is minimised for a frame, later it loses the
            // focus for a while.
            if (phase == app::BotPhase::Run) ++runFrames;
            if (runFrames == 30) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            if (runFrames == 31) PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            if (runFrames == 90) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            if (runFrames == 150) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        };
        app::PlayOutcome out = app::PlayLevels(session, options, nullptr, hooks);
        ASSERT_TRUE(out.error.empty()) << out.error;
        ASSERT_EQ(out.report.levels.size(), 1u);
        EXPECT_NE(out.report.levels[0].outcome, app::Outcome::Stuck) << "the mouse did not play the level";
        host.onEvents = nullptr;
        ASSERT_TRUE(recorder.Finish(error)) << error;
        ASSERT_TRUE(session.Shutdown()) << session.saveError();
        host.Attach(nullptr);
    }

    const std::string text = ReadAll(dir / "person.replay");
    ASSERT_TRUE(app::ParseReplay(text, error)) << error;
    auto file = *app::ParseReplay(text, error);
    EXPECT_EQ(file.driver, "person");
    EXPECT_GT(file.events.size(), 20u) << "the mouse's touches were not recorded";
    // The window got the focus when it opened; then the minimised frame and the lost focus.
    using W = app::ReplayWindowEvent::Kind;
    ASSERT_GE(file.window.size(), 4u);
    const std::vector<app::ReplayWindowEvent> last(file.window.end() - 4, file.window.end());
    EXPECT_EQ(last[0].kind, W::Pause);
    EXPECT_EQ(last[1].kind, W::Resume);
    EXPECT_EQ(last[1].frame, last[0].frame + 1);
    EXPECT_EQ(last[2].kind, W::Blur);
    EXPECT_EQ(last[3].kind, W::Focus);

    // Headless, from an empty store: the same hashes all the way and the same store at the end.
    ASSERT_EQ(Replay(dir / "person.replay", dir / "replayed", error), 0) << error;
    EXPECT_EQ(ReadAll(dir / "played" / "prefs.json"), ReadAll(dir / "replayed" / "prefs.json"));

    // The state after the last frame is checked too: a bent last hash is named at the end frame.
    std::string bent = text;
    const size_t h = bent.rfind("\nh ");
    ASSERT_NE(h, std::string::npos);
    const size_t hex = bent.find(' ', h + 3) + 1;
    bent[hex] = bent[hex] == '0' ? '1' : '0';
    std::ofstream(dir / "bent.replay", std::ios::binary | std::ios::trunc) << bent;
    EXPECT_EQ(Replay(dir / "bent.replay", dir / "bent", error), app::kExitReplayDiverged);
    EXPECT_NE(error.find("the replay diverged at frame " + std::to_string(file.endFrame)), std::string::npos)
        << error;
}

}  // namespace

namespace {

TEST(WindowRecord, APersonsFramesAreFixedStepsThatKeepUpWithTheWallClock) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/client-test runs this under Xvfb)";
    platform::Debug::SetEchoToStderr(false);
    std::string error;
    client::WindowOptions wo;
    wo.vsync = false;
    auto window = client::SdlWindow::Open(wo, error);
    ASSERT_TRUE(window) << error;
    client::HostPacing person;  // as the window client plays a person's game
    person.catchUp = true;
    ASSERT_TRUE(person.playerInput && person.realTime && person.everyFrame);
    person.fixedStep = true;
    client::SdlHost host(*window, nullptr, person);
    ASSERT_TRUE(host.Init(error)) << error;
    app::Options options;
    options.fresh = true;
    options.dataDir = (WorkDir() / "paced").string();
    app::GameSession session(options, &host);
    ASSERT_TRUE(session.ok()) << session.error();
    host.Attach(&session.world());
    ASSERT_TRUE(session.Boot());
    session.StepFrame();
    const double gameStart = session.world().unscaledTime();
    const long framesStart = session.frames();
    const auto wallStart = std::chrono::steady_clock::now();
    double wall = 0;
    while (wall < 0.6) {
        session.StepFrame();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    const double game = session.world().unscaledTime() - gameStart;
    // Every frame one step, whatever the frame took...
    EXPECT_NEAR(game, static_cast<double>(session.frames() - framesStart) * client::SdlHost::kFixedStep,
                1e-4);
    // ...and the steps never run ahead of the wall clock, nor fall far behind it.
    EXPECT_LE(game, wall + 2 * client::SdlHost::kFixedStep);
    EXPECT_GE(game, wall * 0.5);
    session.Shutdown();
    host.Attach(nullptr);
}

}  // namespace

namespace {

// The program's own path: quarrytide-client --fresh --record FILE, a few clicks, the window closes.
TEST(WindowRecord, TheClientRecordsWithRecordAndTheRecordingReplays) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/client-test runs this under Xvfb)";
    const fs::path dir = WorkDir();
    client::ClientOptions options;
    options.game.fresh = true;
    options.game.dataDir = (dir / "played").string();
    options.game.recordFile = (dir / "clicks.replay").string();
    options.vsync = false;
    // The shot ends the program, as closing the window would.
    options.screenshots.push_back({(dir / "last.png").string(), {client::ShotMoment::Kind::Seconds, 2}});
    std::thread clicks([] {
        while (!SDL_WasInit(SDL_INIT_VIDEO)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const client::Letterbox box = client::Letterbox::Fit(450, 800);
        PushAsMouse(box, Kind::Press, {200, 600});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushAsMouse(box, Kind::Move, {400, 640});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushAsMouse(box, Kind::Release, {400, 640});
    });
    const int code = client::RunClient(options);
    clicks.join();
    ASSERT_EQ(code, 0);
    std::string error;
    auto file = app::ParseReplay(ReadAll(dir / "clicks.replay"), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->driver, "person");
    // The window system may add a move of its own.
    ASSERT_GE(file->events.size(), 3u) << "the clicks were not recorded";
    EXPECT_EQ(file->events.front().kind, Kind::Press);
    EXPECT_EQ(file->events.back().kind, Kind::Release);
    EXPECT_NEAR(file->endFrame, 120, 2) << "two seconds of fixed steps";
    ASSERT_EQ(Replay(dir / "clicks.replay", dir / "replayed", error), 0) << error;
    EXPECT_EQ(ReadAll(dir / "played" / "prefs.json"), ReadAll(dir / "replayed" / "prefs.json"));
}

}  // namespace
