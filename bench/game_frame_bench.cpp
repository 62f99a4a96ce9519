// The whole game as a player meets it, on the headless runner: the real main scene with its
// screens, the crowd on the track, the finger up or held.
//
//   BM_RunFrame/<soldiers>/<finger>   one whole-game frame with a crowd of that size (finger 0: up,
//                                     1: held, sliding a little every frame as a steering player's)
//   BM_SoldiersStart/<soldiers>       the frame in which that many new soldiers join the crowd (what
//                                     a multiplying gate does); counter: heap allocations per soldier
//   BM_SoldiersLeave/<soldiers>       the frame in which that many soldiers of the crowd are destroyed
//                                     at once (a trap or the end of the track); counter: the trigger
//                                     contacts they had
//   BM_GateHalvesCrowd/<soldiers>/<kind>
//                                     the frame in which a dividing gate takes half the crowd (kind 0:
//                                     the newest soldiers, 1: melee ones only)
//   BM_TrapKillsHalf/<soldiers>       the frame in which a trap kills half the crowd, front rows
//                                     first, one soldier at a time
//   BM_HeldPick/<soldiers>            the held finger's pick alone in those frames (widgets, then
//                                     the ray into the scene)
//   BM_Levels/<seed>                  twenty levels played by the bot as fast as the CPU allows;
//                                     counters: game seconds per wall second, and the frames and
//                                     coins of the run (the same for the same seed, whatever the speed)
//
// Each run of a benchmark boots its own game, so these run a fixed number of iterations; compare
// medians over repetitions (scripts/bench-compare).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "app/Bot.h"
#include "app/Finger.h"
#include "app/GameSession.h"
#include "app/Player.h"
#include "bench/AllocationCounter.h"
#include "platform/engine/World.h"
#include "platform/log/Debug.h"
#include "platform/physics/PhysicsWorld.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveForward.h"
#include "tests/app/temp_dir.h"

using namespace platform;

namespace {

app::Options GameOptions(const TempDir& data, uint64_t seed, int levels) {
    Debug::SetEchoToStderr(false);  // the game's log would drown the table
    app::Options o;
    o.fast = true;
    o.quiet = true;
    o.fresh = true;
    o.seed = seed;
    o.levels = levels;
    o.dataDir = data.str();
    o.adAnswer = "grant";
    return o;
}

// A fresh game played by the bot up to the first frame of its first run, then the crowd held at
// the start of the track (it runs on the spot) so every measured frame sees the same scene.
class RunningGame {
  public:
    RunningGame()
        : options_(GameOptions(data_, 1, 1)), session_(options_), finger_(session_.world().input()) {
        if (!session_.ok()) {
            error_ = session_.error();
            return;
        }
        app::PlayHooks hooks;
        hooks.onFrame = [](app::BotPhase phase, const app::LevelRecord&) {
            if (phase == app::BotPhase::Run) app::GameSession::StopRequested() = true;
        };
        app::PlayLevels(session_, options_, nullptr, hooks);
        app::GameSession::StopRequested() = false;
        PlayerManager* rig = PlayerManager::instance.Get();
        if (!rig || !rig->playerMoveForward || !rig->characterNumberControl) {
            error_ = "the run did not start";
            return;
        }
        rig->playerMoveForward->moveSpeed = 0;
        rig->playerMoveForward->defaultMoveSpeed = 0;
        Frames(10);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame() {
        if (finger_.isDown()) finger_.Up();
        session_.Shutdown();
    }

    // False, with the benchmark marked skipped, when the game did not boot.
    bool Ready(benchmark::State& state) const {
        if (!error_.empty()) state.SkipWithError(error_.c_str());
        return error_.empty();
    }
    CharacterNumberControl& crowd() { return *PlayerManager::instance->characterNumberControl; }

    // Grows (or shrinks) the crowd to `soldiers` and lets it settle into its formation.
    void CrowdOf(int soldiers) {
        const int now = crowd().SoldierCount();
        if (soldiers > now) crowd().PlusChacracterRandom(soldiers - now);
        Frames(60);
    }
    // Removes soldiers beyond the first `keep` at once (no death effects) and lets the frame end.
    void RemoveBeyond(int keep) {
        Transform& t = crowd().transform();
        for (int i = t.childCount() - 1; i >= keep; --i) Destroy(&t.GetChild(i)->gameObject());
        Frames(3);
    }

    void HoldFinger() { finger_.Down(kSteeringPoint); }
    // One frame; a held finger slides a few pixels one way or the other first.
    void Frame() {
        if (finger_.isDown()) {
            wiggle_ = -wiggle_;
            finger_.MoveTo({kSteeringPoint.x + wiggle_, kSteeringPoint.y});
        }
        session_.StepFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // What a press under the held finger would meet now: the pick routing does every held frame.
    PointerRaycast PickUnderFinger() { return session_.world().input().RaycastPointer(kSteeringPoint); }

  private:
    static constexpr Vec2 kSteeringPoint{360, 420};

    TempDir data_;
    app::Options options_;
    app::GameSession session_;
    app::Finger finger_;
    std::string error_;
    float wiggle_ = 6;
};

// Times only `work`, as this iteration's manual time.
template <class Work>
void TimeIteration(benchmark::State& state, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BM_RunFrame(benchmark::State& state) {
    RunningGame game;
    if (!game.Ready(state)) return;
    game.CrowdOf(static_cast<int>(state.range(0)));
    if (state.range(1)) game.HoldFinger();
    game.Frames(10);
    const uint64_t allocations = bench::AllocationCount();
    for (auto _ : state) game.Frame();
    state.counters["soldiers"] = game.crowd().SoldierCount();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
}

void RunFrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"soldiers", "finger"})->Unit(benchmark::kMillisecond);
    for (int finger = 0; finger < 2; ++finger) {
        b->Args({10, finger});
        b->Args({100, finger});
        b->Args({1000, finger});
        b->Args({10000, finger});
    }
}
// Fixed frames per run: each run boots a game; enough frames that the big crowds still take a while.
BENCHMARK(BM_RunFrame)->Apply(RunFrameArgs)->Iterations(120);

// The held finger's pick alone (widgets, then the ray into the scene) in the frames of BM_RunFrame,
// where the crowd moves under the finger every frame; only the pick is timed.
void BM_HeldPick(benchmark::State& state) {
    RunningGame game;
    if (!game.Ready(state)) return;
    game.CrowdOf(static_cast<int>(state.range(0)));
    game.HoldFinger();
    game.Frames(10);
    int hits = 0;
    for (auto _ : state) {
        game.Frame();
        TimeIteration(state, [&] { hits += game.PickUnderFinger().isValid() ? 1 : 0; });
    }
    state.counters["soldiers"] = game.crowd().SoldierCount();
    state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(World::Current().physics().colliderCount());
}
BENCHMARK(BM_HeldPick)
    ->ArgName("soldiers")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

void BM_SoldiersStart(benchmark::State& state) {
    RunningGame game;
    if (!game.Ready(state)) return;
    const int base = game.crowd().SoldierCount();
    const int joining = static_cast<int>(state.range(0));
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        TimeIteration(state, [&] {
            game.crowd().PlusChacracterRandom(joining);
            game.Frame();
        });
        allocations += bench::AllocationCount() - before;
        game.RemoveBeyond(base);
    }
    state.counters["soldiers"] = joining;
    // Heap allocations of the soldier's creation and its first frame, per soldier.
    state.counters["allocs/soldier"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / joining;
}
BENCHMARK(BM_SoldiersStart)
    ->ArgName("soldiers")
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_SoldiersLeave(benchmark::State& state) {
    RunningGame game;
    if (!game.Ready(state)) return;
    const int base = game.crowd().SoldierCount();
    const int leaving = static_cast<int>(state.range(0));
    double contacts = 0;
    for (auto _ : state) {
        game.CrowdOf(base + leaving);
        contacts = static_cast<double>(World::Current().physics().contactCount());
        TimeIteration(state, [&] {
            Transform& t = game.crowd().transform();
            for (int i = t.childCount() - 1; i >= base; --i) Destroy(&t.GetChild(i)->gameObject());
            game.Frame();
        });
    }
    state.counters["soldiers"] = leaving;
    state.counters["contacts"] = contacts;
}
BENCHMARK(BM_SoldiersLeave)
    ->ArgName("soldiers")
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Every soldier the gate takes starts its death and leaves the formation in that frame.
void BM_GateHalvesCrowd(benchmark::State& state) {
    RunningGame game;
    if (!game.Ready(state)) return;
    const int soldiers = static_cast<int>(state.range(0));
    const bool byKind = state.range(1) != 0;
    for (auto _ : state) {
        game.CrowdOf(soldiers);  // grown back, and the last run's bodies gone
        TimeIteration(state, [&] {
            if (byKind)
                game.crowd().DivideCharacter(2, KindOfClass::Meelee);
            else
                game.crowd().DivideCharacterRandom(2);
            game.Frame();
        });
    }
    state.counters["soldiers"] = soldiers;
}
BENCHMARK(BM_GateHalvesCrowd)
    ->ArgNames({"soldiers", "kind"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A trap row that kills half the crowd, front rows first, one soldier at a time as its triggers
// report them; the frame ends after.
void BM_TrapKillsHalf(benchmark::State& state) {
    RunningGame game;
    if (!game.Ready(state)) return;
    const int soldiers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        game.CrowdOf(soldiers);
        TimeIteration(state, [&] {
            CharacterNumberControl& crowd = game.crowd();
            for (int i = soldiers / 2; i > 0 && crowd.SoldierCount() > 0; --i)
                crowd.DestroyAndRemoveFromList(&crowd.transform().GetChild(0)->gameObject());
            game.Frame();
        });
    }
    state.counters["soldiers"] = soldiers;
}
BENCHMARK(BM_TrapKillsHalf)
    ->ArgName("soldiers")
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_Levels(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    long frames = 0;
    uint64_t coins = 0;
    for (auto _ : state) {
        TempDir data;
        const app::Options options = GameOptions(data, static_cast<uint64_t>(state.range(0)), 20);
        app::GameSession session(options);
        const auto start = std::chrono::steady_clock::now();
        const app::PlayOutcome out = app::PlayLevels(session, options);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        session.Shutdown();
        if (!out.error.empty() || out.exitCode != 0) {
            state.SkipWithError(out.error.empty() ? "a level got stuck" : out.error.c_str());
            return;
        }
        gameSeconds += session.gameSeconds();
        frames = session.frames();
        coins = out.report.levels.empty() ? 0 : out.report.levels.back().coinsAfter;
    }
    state.counters["game_s/wall_s"] = gameSeconds / wallSeconds;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["coins"] = static_cast<double>(coins);
}
BENCHMARK(BM_Levels)->ArgName("seed")->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseRealTime()->Unit(
    benchmark::kSecond);

}  // namespace
