/*
 * Records a session's input frame by frame into a replay file, and plays such a file back while
 * watching for divergence. Both directions key everything to the session's frame number, and both
 * set the replay clock to that number before each frame, so time-dependent code sees the same time
 * again. While recording, BeforeFrame must come before the frame it describes, and Finish once at
 * the end writes the file.
 */
#include "app/PersonPlay.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/GameSession.h"
#include "app/Player.h"
#include "app/ProgressBar.h"
#include "content/scenes/GameContent.h"
#include "core/VariableSystem.h"

namespace app {

PersonRecorder::PersonRecorder(GameSession& session, const Options& options)
    : session_(session), file_(options.recordFile), clock_(ReplayClock::Now()) {
    // recorder_ then stays null, which turns the other methods into no-ops and lets Finish report
    // success.
    if (file_.empty() || !session.ok()) return;
    ReplayFile header;
    header.seed = options.seed;
    header.levels = 0;
    header.driver = "person";
    header.ads = options.adAnswer;
    header.content = ContentVersion(options.contentDir.empty() ? content::DefaultContentDir().string()
                                                               : options.contentDir);
    header.clock = clock_.start();
    recorder_ = std::make_unique<ReplayRecorder>(session.world().input(), header,
                                                 [&session] { return session.frames(); });
    // ReplayPerson also sets its clock to 0, before it boots the session.
    clock_.Set(0);
}

PersonRecorder::~PersonRecorder() = default;

void PersonRecorder::BeforeFrame() {
    if (!recorder_) return;
    clock_.Set(session_.frames());
    recorder_->BeforeFrame(session_.frames(), session_.world());
}

void PersonRecorder::Window(const platform::HostEvents& events) {
    if (recorder_) recorder_->Window(events);
}

bool PersonRecorder::Finish(std::string& error) {
    if (!recorder_) return true;
    const std::string text = WriteReplay(recorder_->Finish(session_.frames(), session_.world()));
    // Ends the recording for good: later frames and window events are ignored, and a second Finish
    // returns true without writing, so the first result is the one to heed.
    recorder_.reset();
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (out) return true;
    error = "cannot write the replay " + file_;
    return false;
}

int ReplayPerson(const Options& given, ReplayFile file) {
    Options options = given;
    options.seed = file.seed;
    options.adAnswer = file.ads;
    // The seed, the ad setting and the empty store come from the recording; the remaining options
    // stay as given.
    options.fresh = true;
    GameSession session(options);
    if (!session.ok()) {
        std::fprintf(stderr, "quarrytide: %s\n", session.error().c_str());
        return 1;
    }
    const ReplayClock clock(file.clock);
    // Read before `file` is moved into the player, after which its contents can't be relied on.
    const long end = file.endFrame;
    ReplayPlayer replay(std::move(file));
    session.host().onPoll = [&](platform::InputSystem&, platform::HostEvents& events) {
        replay.WindowEvents(session.frames(), events);
    };
    clock.Set(0);
    if (!session.Boot()) {
        std::fprintf(stderr, "quarrytide: the loading scene did not start\n");
        return 1;
    }
    ProgressBar bar(stdout, !options.quiet);
    auto shown = std::chrono::steady_clock::now();
    bool ran = true;
    while (session.frames() < end && ran) {
        clock.Set(session.frames());
        if (!replay.BeforeFrame(session.frames(), session.world().input(), session.world())) break;
        ran = session.runtime().Frame();
        if (const auto now = std::chrono::steady_clock::now(); now - shown > std::chrono::milliseconds(250)) {
            shown = now;
            // Counts 60 frames as one second, so frame 600 shows as 10.
            bar.Show(static_cast<int>(session.frames() / 60), static_cast<int>(end / 60),
                     "replaying seconds");
        }
    }
    // A stop request counts only if it cut the replay short; at the end frame, or after a
    // divergence, the outcome is judged as usual.
    const bool stopped = GameSession::StopRequested() && session.frames() < end && !replay.diverged();
    // Has to run before Shutdown, while the world is still as the last frame left it. A stopped
    // replay skips the check, as it never got to the recorded end.
    const bool same = !stopped && replay.AtEnd(session.frames(), session.world());
    const bool saved = session.Shutdown();
    bar.Finish();
    std::printf("replayed %ld of %ld frames (%.1f s of play): level %d, %s coins\n", session.frames(), end,
                session.gameSeconds(), VariableSystem::currentLevel(), VariableSystem::currentCoin().c_str());
    int code = 0;
    if (stopped) {
        std::printf("stopped; progress saved\n");
    } else if (replay.diverged()) {
        std::fprintf(stderr, "quarrytide: %s\n", replay.error().c_str());
        code = kExitReplayDiverged;
    } else if (session.frames() != end) {
        std::fprintf(stderr, "quarrytide: the replay ended at frame %ld, the recording at frame %ld\n",
                     session.frames(), end);
        code = kExitReplayDiverged;
    } else if (!same) {
        code = kExitReplayDiverged;
    }
    if (!saved) {
        std::fprintf(stderr, "quarrytide: progress NOT saved: %s\n", session.saveError().c_str());
        // A divergence keeps its own exit code; the failed save is still printed.
        if (code == 0) code = kExitNotSaved;
    }
    return code;
}

}  // namespace app
