// Frames per second of the window client with 50, 200 and 500 soldiers on the track, and what a
// frame costs in draw calls: the real game in a real window (under Xvfb and Mesa's software GL on
// CI-like machines), the crowd grown through the crowd's own operation. Not a test: it prints a
// table. Usage: quarrytide_client_bench [--seconds S]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "client/SdlHost.h"
#include "client/gl/GlBuffer.h"
#include "client/window/SdlWindow.h"
#include "core/LoadMainScene.h"
#include "platform/engine/Engine.h"
#include "platform/log/Debug.h"
#include "runner/CharacterNumberControl.h"

namespace {

struct Figures {
    double fps = 0, msPerFrame = 0, drawCalls = 0, instances = 0, triangles = 0;
    int soldiers = 0;
};

Figures Measure(int soldiers, double seconds, client::SdlWindow& window) {
    const auto dir = std::filesystem::temp_directory_path() / "quarrytide-render-bench";
    std::filesystem::remove_all(dir);
    app::Options options;
    options.fast = true;
    options.fresh = true;
    options.dataDir = dir.string();
    // Every frame drawn and shown, none waited for: the frame rate is what drawing allows.
    client::SdlHost host(window, nullptr, {false, true, false, true});
    std::string error;
    Figures f;
    if (!host.Init(error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return f;
    }
    app::GameSession session(options, &host);
    host.Attach(&session.world());
    if (!session.ok() || !session.Boot()) {
        std::fprintf(stderr, "render_bench: %s%s\n", session.error().c_str(), error.c_str());
        return f;
    }
    platform::World& world = session.world();
    session.RunUntil(
        [&] { return world.sceneManager().GetActiveScene().buildIndex() == LoadMainScene::kMainSceneIndex; },
        3600);
    // The level is built and the home screen waits for its tap: the crowd stands on the track.
    for (int i = 0; i < 120; ++i) session.StepFrame();
    auto* crowd = platform::FindObjectOfType<CharacterNumberControl>();
    if (!crowd) return f;
    crowd->PlusChacracterRandom(soldiers - crowd->SoldierCount());
    // Let the formation settle before timing.
    for (int i = 0; i < 60; ++i) session.StepFrame();
    f.soldiers = crowd->SoldierCount();
    long frames = 0;
    double calls = 0, instances = 0, triangles = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    const long shownBefore = host.presented();
    while (elapsed < seconds) {
        session.StepFrame();
        ++frames;
        calls += client::FrameStats().drawCalls;
        instances += client::FrameStats().instances;
        triangles += static_cast<double>(client::FrameStats().triangles);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    session.Shutdown();
    host.Attach(nullptr);
    if (host.presented() - shownBefore != frames)
        std::fprintf(stderr, "render_bench: a frame was not shown\n");
    f.fps = static_cast<double>(frames) / elapsed;
    f.msPerFrame = 1000 * elapsed / static_cast<double>(frames);
    f.drawCalls = calls / static_cast<double>(frames);
    f.instances = instances / static_cast<double>(frames);
    f.triangles = triangles / static_cast<double>(frames);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::stod(argv[i + 1]);
    platform::Debug::SetEchoToStderr(false);
    client::WindowOptions wo;
    wo.vsync = false;
    std::string error;
    auto window = client::SdlWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s, window %dx%d, game stepped at 1/60 s, frames timed for %.0f s\n",
                window->glDescription().c_str(), window->drawableWidth(), window->drawableHeight(), seconds);
    std::printf("%9s %9s %9s %11s %11s %11s\n", "soldiers", "fps", "ms/frame", "draw calls", "instances",
                "triangles");
    for (int n : {50, 200, 500}) {
        const Figures f = Measure(n, seconds, *window);
        std::printf("%9d %9.1f %9.2f %11.1f %11.0f %11.0f\n", f.soldiers, f.fps, f.msPerFrame, f.drawCalls,
                    f.instances, f.triangles);
        std::fflush(stdout);
    }
    return 0;
}
