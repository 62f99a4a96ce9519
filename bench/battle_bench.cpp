// Auto battles from the start button to the decision: how many frames a fight takes and what a
// frame costs, at the grid's 20 against 20 and at 200 against 200, where every kill makes each
// fighter that lost its target measure the distance to every opponent left.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/merge/MergeContent.h"
#include "merge/pathfinding_Base.h"
#include "tests/merge/battle_arena.h"

using battle_test::BattleArena;

namespace {

const content::MergeAssets& Assets() {
    static const content::MergeAssets assets = [] {
        std::string error;
        auto loaded = content::LoadMergeAssets(QT_CONTENT_DIR, error);
        return loaded ? *loaded : content::MergeAssets{};
    }();
    return assets;
}

// A mixed side of n units: two melee to one ranged, levels 1 to 3.
std::vector<std::string> Side(char side, int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) {
        char cls = i % 3 == 2 ? 'r' : 'm';
        ids.push_back(std::string{side, cls} + std::to_string(1 + i % 3));
    }
    return ids;
}

void BM_BattleToDecision(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::Random::InitState(1);
        auto arena = std::make_unique<BattleArena>(Assets());
        if (n <= 20)
            arena->PlaceOnTiles(Side('p', n), Side('e', n));
        else
            arena->PlaceBlocks(Side('p', n), Side('e', n), 20, 1.6f, 12);
        arena->StartFight();
        uint64_t start = arena->world.frameCount();
        state.ResumeTiming();

        arena->RunToDecision(600);

        state.PauseTiming();
        frames += static_cast<double>(arena->world.frameCount() - start);
        if (!arena->Decided()) state.SkipWithError("the battle did not end");
        arena.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["s_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One target choice against n opponents.
void BM_TargetChoice(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BattleArena arena(Assets());
    arena.PlaceBlocks({"pm1"}, Side('e', n), 20, 1.6f, 12);
    arena.StartFight();
    auto* chooser = arena.grid->friendPool->children().front()->GetComponent<pathfinding_Base>();
    for (auto _ : state) {
        chooser->MoveToward_character();
        benchmark::DoNotOptimize(chooser->target.Get());
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_BattleToDecision)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TargetChoice)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);
