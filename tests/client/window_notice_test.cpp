// Saved progress found damaged at start: the window client shows what was lost on the screen, as
// a notice a tap closes, over a game that plays on. Under Xvfb (scripts/client-test); skipped
// without a display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "client/ClientApp.h"
#include "client/SdlHost.h"
#include "client/ui/draw/NoticeBanner.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/FrameView.h"
#include "tests/client/PictureCheck.h"
#include "tests/client/WindowTest.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using client::testing::Picture;

namespace {

fs::path ShotDir() {
    return test_support::ScreenshotDir();
}

using test_support::ReadAll;

// Two saves (the older one is kept as the previous generation), then the newer one loses its
// last bytes, as a crash of the disk would leave it.
void MakeDamagedStore(const fs::path& dir) {
    fs::remove_all(dir);
    for (const char* probe : {"the older save", "the newer save"}) {
        app::Options options;
        options.dataDir = dir.string();
        app::GameSession session(options);
        ASSERT_TRUE(session.ok()) << session.error();
        platform::PlayerPrefs::SetString("notice_probe", probe);
        ASSERT_TRUE(session.Shutdown()) << session.saveError();
    }
    const std::string text = ReadAll(dir / "prefs.json");
    ASSERT_GT(text.size(), 4u);
    std::ofstream(dir / "prefs.json", std::ios::binary | std::ios::trunc) << text.substr(0, text.size() - 3);
}

// How much of the notice's box (inside its border) has the colours of the game's panel (the deep
// blue of its popups), and how many points of it are the bright title and message text.
struct NoticeLook {
    double panel = 0;
    int text = 0;
};

NoticeLook LookAtNotice(const Picture& p) {
    const platform::Rect box = clientui::NoticeBanner::Box();
    NoticeLook look;
    int points = 0, panel = 0;
    for (float y = box.min.y + 30; y < box.max().y - 30; y += 3)
        for (float x = box.min.x + 30; x < box.max().x - 30; x += 3) {
            const platform::Color c = p.AtGame({x, y});
            ++points;
            if (c.b > 0.4f && c.r < 0.35f && c.g < 0.45f) ++panel;
            if (c.r > 0.85f && c.g > 0.75f) ++look.text;
        }
    look.panel = points ? static_cast<double>(panel) / points : 0;
    return look;
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

TEST(WindowNotice, TheClientShowsDamagedProgressOnTheScreenAndPlaysOnFromTheSaveBefore) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (scripts/client-test runs this under Xvfb)";
    const fs::path dir = ShotDir() / "notice-data";
    MakeDamagedStore(dir);
    if (HasFatalFailure()) return;

    client::ClientOptions options;
    options.game.dataDir = dir.string();
    options.vsync = false;
    const std::string shot = (ShotDir() / "damaged-progress-notice.png").string();
    options.screenshots.push_back({shot, {client::ShotMoment::Kind::Seconds, 2}});
    EXPECT_EQ(client::RunClient(options), 0);

    const Picture p = Picture::Read(shot);
    ASSERT_GT(p.width, 0) << "no screenshot at " << shot;
    const NoticeLook look = LookAtNotice(p);
    EXPECT_GT(look.panel, 0.5) << "the notice's panel is not on the screen";
    EXPECT_GT(look.text, 150) << "the notice's panel holds no readable text";
    // What the notice says happened did: the newer save is set aside, play went on from the older.
    EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt-1"));
    EXPECT_NE(ReadAll(dir / "prefs.json").find("the older save"), std::string::npos);
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST(WindowNotice, ATapOnTheNoticeClosesItAndDoesNotReachTheGame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (scripts/client-test runs this under Xvfb)";
    platform::Debug::SetEchoToStderr(false);
    std::string error;
    client::WindowOptions wo;
    wo.vsync = false;
    auto window = client::SdlWindow::Open(wo, error);
    ASSERT_TRUE(window) << error;
    client::SdlHost host(*window, nullptr, {true, true, false, true});
    ASSERT_TRUE(host.Init(error)) << error;
    app::Options options;
    options.fresh = true;
    options.dataDir = (ShotDir() / "notice-tap-data").string();
    fs::remove_all(options.dataDir);
    app::GameSession session(options, &host);
    ASSERT_TRUE(session.ok()) << session.error();
    host.Attach(&session.world());
    host.ShowNotice("Saved progress was damaged", "a notice for the test to tap away");
    ASSERT_TRUE(session.Boot());
    for (int i = 0; i < 5; ++i) session.StepFrame();
    platform::InputSystem& input = session.world().input();
    platform::FrameView view;
    auto picture = [&] { return client::testing::DrawnPicture(host, *window, session.world(), view); };
    const Picture before = picture();
    EXPECT_GT(LookAtNotice(before).panel, 0.5);

    // 450 x 800 window: the lower screen is the game's, the notice lies across the upper part.
    PushMouse(SDL_MOUSEBUTTONDOWN, 225, 700);
    session.StepFrame();
    ASSERT_EQ(input.touches().size(), 1u) << "a press beside the notice reaches the game";
    PushMouse(SDL_MOUSEBUTTONUP, 225, 700);
    session.StepFrame();
    EXPECT_TRUE(host.notice().shown());

    const platform::Vec2 centre = clientui::NoticeBanner::Box().center();
    const int x = static_cast<int>(centre.x / 720 * 450), y = static_cast<int>((1 - centre.y / 1280) * 800);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    session.StepFrame();
    EXPECT_TRUE(input.touches().empty()) << "the tap on the notice reached the game";
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    session.StepFrame();
    EXPECT_TRUE(input.touches().empty());
    EXPECT_FALSE(host.notice().shown());

    const Picture after = picture();
    EXPECT_TRUE(before.Write((ShotDir() / "notice-before-tap.png").string()));
    EXPECT_TRUE(after.Write((ShotDir() / "notice-after-tap.png").string()));
    EXPECT_LT(LookAtNotice(after).panel, 0.2) << "the notice is still drawn after the tap";
    session.Shutdown();
    host.Attach(nullptr);
}

}  // namespace
