#include "app/GameSession.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/SX_Interface.h"
#include "content/scenes/MainScene.h"
#include "core/GameScenes.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/random/Random.h"

namespace app {

std::atomic<bool>& GameSession::StopRequested() {
    static std::atomic<bool> stop{false};
    return stop;
}

GameSession::GameSession(const Options& options) : options_(options) {
    std::filesystem::path dir =
        options.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.dataDir);
    platform::PlayerPrefs::Open(dir);
    if (options.fresh) platform::PlayerPrefs::DeleteAll();
    platform::Random::InitState(options.seed);
    if (!options.adAnswer.empty()) SX_Interface::SetRewardStandIn(options.adAnswer);
    content_ = content::LoadGameContent(content::DefaultContentDir(), error_);
    if (!content_ && error_.empty()) error_ = "content could not be loaded";
    world_ = std::make_unique<platform::World>();
    world_->endOfFrameListeners.push_back([](double now) { platform::PlayerPrefs::Tick(now); });
    world_->pauseListeners.push_back([](bool paused) {
        if (paused) platform::PlayerPrefs::OnPause();
    });
    world_->quitListeners.push_back([] { platform::PlayerPrefs::OnQuit(); });
}

GameSession::~GameSession() {
    Shutdown();
    world_.reset();
    platform::PlayerPrefs::Close();
}

bool GameSession::Boot() {
    if (!ok()) return false;
    content::RegisterScenes(content_);
    return world_->sceneManager().Boot(kLoadingSceneIndex);
}

void GameSession::StepFrame() {
    auto start = std::chrono::steady_clock::now();
    world_->Step(kFrameStep);
    ++frames_;
    if (!options_.fast) {
        auto frame = std::chrono::duration<double>(kFrameStep);
        std::this_thread::sleep_until(start +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame));
    }
}

bool GameSession::RunUntil(const std::function<bool()>& done, long maxFrames) {
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (StopRequested() || world_->quitRequested) return false;
        StepFrame();
    }
    return done();
}

void GameSession::Shutdown() {
    if (shutDown_ || !world_) return;
    shutDown_ = true;
    world_->ApplicationQuit();
    platform::PlayerPrefs::Save();
}

}  // namespace app
