/*
 * Brings one game up, steps it frame by frame and takes it down. The constructor does the fallible
 * work in order (store, settings, content) and keeps the first failure in error_, which Boot
 * checks before it registers scenes. Frame then moves host input and events into the World and the
 * picture back to the host, until ending() sees a quit. Shutdown saves once, and the destructor
 * runs it before releasing the World, the audio backend and the store.
 */
#include "runtime/Runtime.h"

#include "content/scenes/MainScene.h"
#include "core/GameScenes.h"
#include "platform/audio/AudioBackend.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "platform/settings/Settings.h"
#include "runtime/Networking.h"
#include "telemetry/RemoteConfigManager.h"

namespace runtime {

std::atomic<bool>& Runtime::StopRequested() {
    static std::atomic<bool> stop{false};
    return stop;
}

Runtime::Runtime(platform::Host& host, RuntimeConfig config) : host_(host), config_(std::move(config)) {
    const std::filesystem::path dataDir =
        config_.dataDir.empty() ? platform::DefaultDataDir() : config_.dataDir;
    const platform::PrefsStore& store = platform::PlayerPrefs::Open(dataDir);
    error_ = store.OpenError();
    notice_ = store.Notice();
    // The wipe waits for a store that opened without error, so progress that could not be read is
    // not erased.
    if (error_.empty() && config_.fresh) platform::PlayerPrefs::DeleteAll();
    // The remote configuration is read once from the store and kept: a runtime before this one
    // (in the same process) read another store.
    ZRNetWork::RemoteConfigManager::Forget();
    platform::Random::InitState(config_.seed);
    if (error_.empty()) {
        const bool loaded = config_.settingsFile.empty() ? settings().LoadStartupFile(dataDir)
                                                         : settings().LoadFile(config_.settingsFile);
        if (!loaded) error_ = settings().LastError();
    }
    if (auto audio = host_.Audio()) {
        platform::Audio::SetBackend(std::move(audio));
        audioInstalled_ = true;
    }
    std::string contentError;
    if (error_.empty())
        content_ = content::LoadGameContent(
            config_.contentDir.empty() ? content::DefaultContentDir() : config_.contentDir, contentError);
    if (!content_ && error_.empty())
        error_ = contentError.empty() ? "content could not be loaded" : contentError;

    // The World is made even after an error, since world() and ending() dereference it; Boot is
    // what refuses to go on.
    world_ = std::make_unique<platform::World>();
    auto& phases = world_->phases();
    // The auto-flush counts real time, not game time: a fast headless run would save every frame.
    phases.AddUnowned(platform::FramePhase::EndOfFrame, [] { platform::PlayerPrefs::Tick(); });
    phases.AddUnowned(platform::FramePhase::ApplicationPause, [] { platform::PlayerPrefs::OnPause(); });
    phases.AddUnowned(platform::FramePhase::ApplicationQuit, [] { platform::PlayerPrefs::OnQuit(); });
    // Comes after the settings are loaded, because the fallback client takes its options from
    // them.
    net_ = std::make_unique<Networking>(*world_, host_.Http());
}

Runtime::~Runtime() {
    Shutdown();
    net_.reset();
    world_.reset();
    if (audioInstalled_) platform::Audio::SetBackend(nullptr);
    platform::PlayerPrefs::Close();
}

platform::Settings& Runtime::settings() {
    return platform::Settings::Shared();
}

bool Runtime::Boot() {
    if (!ok()) return false;
    content::RegisterScenes(content_);
    return world_->sceneManager().Boot(kLoadingSceneIndex);
}

bool Runtime::ending() const {
    return hostQuit_ || world_->quitRequested || StopRequested();
}

bool Runtime::Frame() {
    platform::HostEvents events;
    host_.Poll(world_->input(), events);
    if (events.focused) world_->SetApplicationFocus(*events.focused);
    if (events.paused) world_->SetApplicationPause(*events.paused);
    world_->Step(host_.FrameTime());
    ++frames_;
    if (host_.WantsFrameView())
        platform::FillFrameView(*world_, view_);
    else
        view_.Clear();
    host_.Present(view_);
    // Noted after the step, so the frame that carries the quit still runs in full and is
    // presented.
    if (events.quit) hostQuit_ = true;
    return !ending();
}

// The condition is tested before each frame and once more after the last: with maxFrames 3, a
// condition first met by the third frame still returns true.
bool Runtime::RunUntil(const std::function<bool()>& done, long maxFrames) {
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (ending()) return false;
        Frame();
    }
    return done();
}

bool Runtime::Shutdown() {
    // A second call does no work and repeats the first result.
    if (shutDown_ || !world_) return saved_;
    shutDown_ = true;
    // Quit callbacks may still write preferences or send requests, and so may the completions
    // delivered while the network drains, so the save comes last.
    world_->ApplicationQuit();
    if (net_) net_->Shutdown();
    saved_ = platform::PlayerPrefs::Save();
    return saved_;
}

const std::string& Runtime::saveError() const {
    return platform::PlayerPrefs::Current().LastSaveError();
}

}  // namespace runtime
