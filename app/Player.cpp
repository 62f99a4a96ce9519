/*
 * Plays a run of levels with the bot and turns it into totals, files and an exit code. Play
 * settles the replay file, the options and the JSON path before it makes the session, then ties
 * clock, recorder, replay and tracer together as hooks for PlayLevels. PlayLevels boots the
 * session, waits out the loading scene and lets the bot play level after level, calling the hooks
 * along the way. Loading and play share one record-or-replay step, so the frame count runs through
 * both without a gap. Afterwards the order matters: the final state is hashed, then the session
 * shuts down, and only then are results printed and files written.
 */
#include "app/Player.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/AdCloser.h"
#include "app/GameSession.h"
#include "app/PersonPlay.h"
#include "app/ProgressBar.h"
#include "app/Replay.h"
#include "content/scenes/GameContent.h"
#include "core/VariableSystem.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Sdks.h"
#include "runner/CharacterNumberControl.h"
#include "track/ChoiceClaimObstacle.h"

namespace app {
namespace {

// 3600 frames. When they run out with no stop requested, PlayLevels reports a failed start with
// exit code 1.
constexpr long kLoadingFrameLimit = 60L * 60;

bool MainSceneUp(GameSession& s) {
    return s.world().sceneManager().GetActiveScene().buildIndex() == 1;
}

}  // namespace

PlayOutcome PlayLevels(GameSession& session, const Options& options, ProgressBar* bar,
                       const PlayHooks& hooks) {
    PlayOutcome out;
    out.report.seed = options.seed;
    const auto wallStart = std::chrono::steady_clock::now();
    // The returns all go through here, so a failed or stopped run has its wall time too; boot and
    // loading count in it.
    auto finish = [&] {
        out.report.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        return out;
    };
    // Set before Boot, so the calls made during the launch are seen as well.
    if (session.ok() && hooks.onSdkCall) platform::sdk::Sdks::Log().onRecord = hooks.onSdkCall;
    if (!session.ok() || !session.Boot()) {
        out.error = session.ok() ? "the loading scene did not start" : session.error();
        out.exitCode = 1;
        return finish();
    }
    if (bar) bar->Show(0, options.levels, "loading");
    BotConfig config;
    config.seed = options.seed;
    // Runs after the seed is set, so a hook can change it, and before the loading finger is made,
    // which depends on muteFinger and fingerInput.
    if (hooks.configureBot) hooks.configureBot(config);
    // The launch's app-open ad comes up over the loading bar; a finger closes it (not while a
    // replay feeds the recorded touches).
    platform::InputSystem mutedInput;
    // A muted finger still goes through its motions, but on a local input that is not the
    // session's, so neither the game nor a recorder on the session's input sees its touches.
    Finger loadingFinger(config.muteFinger    ? mutedInput
                         : config.fingerInput ? *config.fingerInput
                                              : session.world().input());
    AdCloser loadingCloser(loadingFinger);
    if (!session.RunUntil(
            [&] {
                // Tested first: once the main scene is up, the loading hook and the ad closer no
                // longer run, and the bot takes over from this frame.
                if (MainSceneUp(session)) return true;
                // The hook goes before the closer, so a recorder hashes the state before this
                // frame's touch is queued. A replay checks its hash before it feeds touches, which
                // is the same order.
                if (hooks.onLoadingFrame) hooks.onLoadingFrame();
                loadingCloser.Frame();
                return false;
            },
            kLoadingFrameLimit)) {
        // RunUntil also gives up on a requested stop. That is a normal end: the exit code stays 0
        // and no error is set.
        out.report.stopped = GameSession::StopRequested();
        if (!out.report.stopped) {
            out.error = "the main scene did not come up";
            out.exitCode = 1;
        }
        return finish();
    }

    Bot bot(session, config);
    const int total = options.levels;
    std::string shown;
    int shownLevel = -1;
    BotPhase shownPhase{};
    auto shownAt = std::chrono::steady_clock::now();
    // The caller's hook comes before the early returns, so recording and replaying do not depend
    // on whether a bar is drawn.
    bot.onFrame = [&](BotPhase phase, const LevelRecord& r) {
        if (hooks.onFrame) hooks.onFrame(phase, r);
        if (!bar || !bar->draws()) return;  // nothing to redraw: no clock to read every frame
        // Redrawn when the phase changes, and a few times a second while the game plays on.
        const bool same = r.level == shownLevel && phase == shownPhase;
        const auto now = std::chrono::steady_clock::now();
        // Within one phase a frame 100 ms after the last drawing returns here, while one 250 ms
        // after it draws again with the label it already has.
        if (same && now - shownAt < std::chrono::milliseconds(250)) return;
        if (!same) shown = "level " + std::to_string(r.level) + " " + ToString(phase);
        shownLevel = r.level;
        shownPhase = phase;
        shownAt = now;
        bar->Show(static_cast<int>(out.report.levels.size()), total, shown);
    };
    // Counts with its own variable because keepLevels trims the report: with 5 levels and
    // keepLevels 2, five are played and two records remain.
    for (int played = 0; total == 0 || played < total; ++played) {
        LevelRecord r = bot.PlayLevel();
        // Stored before the outcome is looked at, so a stopped or stuck level is in the report
        // too.
        out.report.levels.push_back(r);
        if (hooks.keepLevels && out.report.levels.size() > hooks.keepLevels)
            out.report.levels.erase(out.report.levels.begin());
        if (bar) bar->Line(FormatLine(r));
        if (r.outcome == Outcome::Stopped) {
            out.report.stopped = true;
            break;
        }
        if (r.outcome == Outcome::Stuck) {
            out.exitCode = 3;
            break;
        }
        // Not asked after a stopped or stuck level, and it sees the report as trimmed by
        // keepLevels.
        if (hooks.enough && hooks.enough(out.report)) break;
    }
    if (bar) bar->Show(static_cast<int>(out.report.levels.size()), total, "done");
    return finish();
}

namespace {

constexpr float kRoadLength = 20;  // track tiles are this long

// Follows the crowd down the track: one line each time it enters a new road.
std::function<void(BotPhase, const LevelRecord&)> RunTracer(ProgressBar& bar) {
    struct State {
        int level = -1;
        int road = -1;
        platform::Ref<CharacterNumberControl> crowd;  // looked up once, not every frame
    };
    // Shared because copying a std::function copies the lambda; the copies then go on from the
    // same last level and road.
    auto state = std::make_shared<State>();
    return [&bar, state](BotPhase phase, const LevelRecord& record) {
        if (phase != BotPhase::Run) return;
        if (!state->crowd) state->crowd = platform::FindObjectOfType<CharacterNumberControl>();
        const CharacterNumberControl* crowd = state->crowd.Get();
        // Without a crowd the state stays as it was, and the next Run frame looks again.
        if (!crowd) return;
        // The cast drops the fraction: z 45 is road 2, and z 39.9 is still road 1.
        const int road = static_cast<int>(crowd->transform().position().z / kRoadLength);
        // The level is compared too, so a new level that starts on the same road number still gets
        // its line.
        if (record.level == state->level && road == state->road) return;
        state->level = record.level;
        state->road = road;
        int gates = 0;
        for (const auto* gate : platform::FindObjectsOfType<ChoiceClaimObstacle>())
            gates += gate->isTriggered;
        bar.Line("  level " + std::to_string(record.level) + " road " + std::to_string(road) + ": crowd " +
                 std::to_string(crowd->SoldierCount()) + ", gates passed " + std::to_string(gates));
    };
}

}  // namespace

namespace {

// Says on stderr when flushes start failing, and when one succeeds again.
class SaveFailureReporter {
  public:
    // Reports changes only: ten failing checks in a row give one message, even if the error text
    // changes meanwhile, and the first good one after them gives the other.
    void Check(ProgressBar& bar) {
        const platform::PrefsStore& store = platform::PlayerPrefs::Current();
        const bool failing = !store.LastSaveError().empty();
        if (failing == failing_) return;
        failing_ = failing;
        bar.Clear();  // the message gets a line of its own
        if (failing)
            std::fprintf(stderr, "quarrytide: cannot save progress: %s (will keep trying)\n",
                         store.LastSaveError().c_str());
        else
            std::fprintf(stderr, "quarrytide: progress saved again\n");
    }

  private:
    bool failing_ = false;
};

}  // namespace

namespace {

// Recording and replaying both take the content version from this folder, so the two versions can
// be compared.
std::string ContentDirOf(const Options& options) {
    return options.contentDir.empty() ? content::DefaultContentDir().string() : options.contentDir;
}

}  // namespace

// The exit code is settled in steps. A failed start returns its own code at once; otherwise
// kExitNotSaved replaces the bot's result, and kExitReplayDiverged replaces either. A recording or
// JSON report that cannot be written gives 1 only while the code is still 0, so a stuck level with
// a failed report returns 3.
int Play(const Options& given) {
    platform::Debug::SetEchoToStderr(false);
    std::string error;
    Options options = given;
    std::optional<ReplayPlayer> replay;
    if (!options.replayFile.empty()) {
        std::string text;
        if (std::string why;
            platform::ReadWholeFile(options.replayFile, text, why) != platform::ReadResult::Ok) {
            std::fprintf(stderr, "quarrytide: cannot read the replay %s\n", options.replayFile.c_str());
            return 2;
        }
        auto file = ParseReplay(text, error);
        if (!file) {
            std::fprintf(stderr, "quarrytide: %s: %s\n", options.replayFile.c_str(), error.c_str());
            return 2;
        }
        const std::string version = ContentVersion(ContentDirOf(options));
        // Other content would play another game, so it is refused here instead of diverging at
        // some later frame.
        if (file->content != version) {
            std::fprintf(stderr, "quarrytide: the replay was recorded with content %s; this content is %s\n",
                         file->content.c_str(), version.c_str());
            return 2;
        }
        // Must come before the level check, which holds for a bot's replay only.
        if (file->driver == "person") return ReplayPerson(options, std::move(*file));
        if (file->levels == 0) {
            std::fprintf(stderr, "quarrytide: %s: a bot's replay needs its number of levels\n",
                         options.replayFile.c_str());
            return 2;
        }
        // The recording's values replace the ones given, and must be in place before the session
        // is made from these options.
        options.seed = file->seed;
        options.adAnswer = file->ads;
        options.levels = file->levels;
        options.fresh = true;
        replay.emplace(std::move(*file));
    }
    // Tried before playing, so a bad path does not surface only after a long run.
    if (!options.jsonFile.empty() && !CanWriteReport(options.jsonFile, error)) {
        std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
        return 2;
    }
    GameSession session(options);
    if (!session.notice().empty()) std::fprintf(stderr, "quarrytide: %s\n", session.notice().c_str());
    ProgressBar bar(stdout, !options.quiet);
    PlayHooks hooks;
    SaveFailureReporter saveFailures;
    std::function<void(BotPhase, const LevelRecord&)> tracer;
    if (options.trace) tracer = RunTracer(bar);
    std::unique_ptr<ReplayRecorder> recorder;
    // Recorded and replayed runs keep their own clock, moving with the frames: the daily gift and
    // the stored login time come out the same.
    std::optional<ReplayClock> clock;
    if (replay) clock.emplace(replay->file().clock);
    // A recording starts from the present time, which its header keeps; a replay starts from that
    // kept time.
    if (!options.recordFile.empty()) clock.emplace(ReplayClock::Now());
    auto setClock = [&] {
        if (clock) clock->Set(session.frames());
    };
    // Set once before Boot as well, since the hooks only begin with the loading frames.
    setClock();
    if (!options.recordFile.empty() && session.ok()) {
        ReplayFile header;
        header.seed = options.seed;
        header.levels = options.levels;
        header.content = ContentVersion(ContentDirOf(options));
        header.ads = options.adAnswer;
        header.clock = clock->start();
        // Made before Boot, so that touches are caught from the first loading frame on. The frame
        // count is asked for at each touch.
        recorder = std::make_unique<ReplayRecorder>(session.world().input(), header,
                                                    [&session] { return session.frames(); });
    }
    if (replay) hooks.configureBot = [](BotConfig& c) { c.muteFinger = true; };
    // Recording and replaying cover the loading frames too: a finger closes the launch's ad there.
    auto recordOrReplay = [&] {
        // The clock goes first, so the hash and the frame that follows see this frame's time.
        setClock();
        if (recorder) recorder->BeforeFrame(session.frames(), session.world());
        // False means the state no longer matches. The run then ends like a requested stop, and
        // diverged() tells the two apart below.
        if (replay && !replay->BeforeFrame(session.frames(), session.world().input(), session.world()))
            GameSession::StopRequested() = true;
    };
    hooks.onLoadingFrame = recordOrReplay;
    hooks.onFrame = [&](BotPhase phase, const LevelRecord& record) {
        if (tracer) tracer(phase, record);
        saveFailures.Check(bar);
        recordOrReplay();
    };
    if (options.trace)
        hooks.onSdkCall = [&bar](const platform::sdk::SdkCall& call) {
            bar.Line("  ad " + platform::sdk::FormatCall(call));
        };
    PlayOutcome result = PlayLevels(session, options, &bar, hooks);
    // The final state, before quitting changes it.
    std::optional<ReplayFile> recorded;
    // A stopped or failed run gives no recording, so a file already at that path is left as it
    // was.
    if (recorder && !result.report.stopped && result.error.empty())
        recorded = recorder->Finish(session.frames(), session.world());
    if (replay && !result.report.stopped && result.error.empty())
        replay->AtEnd(session.frames(), session.world());
    // The store is flushed before anything else can fail.
    const bool saved = session.Shutdown();
    bar.Finish();
    if (!result.error.empty()) {
        std::fprintf(stderr, "quarrytide: %s\n", result.error.c_str());
        return result.exitCode;
    }
    std::printf("%s\n", FormatTotals(result.report).c_str());
    if (!saved) {
        std::fprintf(stderr, "quarrytide: progress NOT saved: %s\n", session.saveError().c_str());
    } else if (result.report.stopped && !(replay && replay->diverged())) {
        std::printf("stopped; progress saved\n");
    }
    // Puts the totals out before the stderr lines that may follow.
    std::fflush(stdout);
    int code = saved ? result.exitCode : kExitNotSaved;
    if (replay) {
        if (!replay->diverged() && !result.report.stopped && session.frames() != replay->file().endFrame)
            std::fprintf(stderr, "quarrytide: the replay ended at frame %ld, the recording at frame %ld\n",
                         session.frames(), replay->file().endFrame);
        if (replay->diverged()) std::fprintf(stderr, "quarrytide: %s\n", replay->error().c_str());
        // A replay stopped by hand before its end frame gets this code too, though the frame
        // message above is not printed for it.
        if (replay->diverged() || session.frames() != replay->file().endFrame) code = kExitReplayDiverged;
    }
    if (recorded) {
        const std::string text = WriteReplay(*recorded);
        std::ofstream out(options.recordFile, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, because a write error may only show once the buffer goes out.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "quarrytide: cannot write the replay %s\n", options.recordFile.c_str());
            if (code == 0) code = 1;
        }
    }
    if (!options.jsonFile.empty() && !WriteJson(options.jsonFile, result.report, error)) {
        std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
        if (code == 0) code = 1;
    }
    return code;
}

}  // namespace app
