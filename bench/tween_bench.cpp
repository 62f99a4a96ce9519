#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"

using namespace platform;

namespace {

// One frame of the tween phase with `n` position tweens running (endless, so none finishes).
void BM_TweenFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    World world;
    GameObject* root = GameObject::Create("crowd");
    for (int i = 0; i < n; ++i) {
        Transform& t = GameObject::Create("soldier", root)->transform();
        t.SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        tween::DOLocalMove(t, t.localPosition() + Vec3{0, 1, 2}, 0.5f + static_cast<float>(i % 7) * 0.1f)
            ->SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = world.tweens();
    tweens.Update(1.f / 60, 1.f / 60);  // start them all: reads start values once
    for (auto _ : state) {
        tweens.Update(1.f / 60, 1.f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting a crowd of short moves and running them to the end, as a merge hand-off does.
void BM_TweenBurst(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    World world;
    std::vector<Transform*> crowd;
    for (int i = 0; i < n; ++i) crowd.push_back(&GameObject::Create("soldier")->transform());
    for (auto _ : state) {
        for (Transform* t : crowd) tween::DOMove(*t, {1, 0, 1}, 0.2f);
        for (int frame = 0; frame < 13; ++frame) world.tweens().Update(1.f / 60, 1.f / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenBurst)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
