// Frame-loop cost with many live components, and the cost of creating and destroying objects.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

// Steps a world at 1/60 s under three loads: many updating components, objects spawned while
// earlier ones expire, and coroutines that mostly wait. Each benchmark creates its World before
// any object, and Mover supplies the per-frame work.
struct Mover : Component {
    void Update() override { transform().Translate(Vec3{0, 0, Time::deltaTime()}); }
};

void BM_FrameStep(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("m")->AddComponent<Mover>();
    // One untimed step keeps first-frame work out of the measurement.
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameStep)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SpawnAndDestroy(benchmark::State& state) {
    World world;
    Template t("Soldier", [](GameObject& g) {
        g.AddComponent<Mover>();
        GameObject::Create("Body", &g);
    });
    for (auto _ : state) {
        // The 0.1 s delay spans about six steps, so roughly 600 soldiers, each with a Body child,
        // await destruction once the loop settles.
        for (int i = 0; i < 100; ++i) Destroy(Instantiate(t), 0.1f);
        world.Step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SpawnAndDestroy);

void BM_SequencesWaiting(benchmark::State& state) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Mover>();
    auto loop = []() -> Coroutine {
        // The loop never ends, so the number of sequences stays constant; started together, they
        // wake together about every 30 steps.
        for (;;) co_await WaitForSeconds{0.5f};
    };
    for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(loop());
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequencesWaiting)->Arg(1000);

}  // namespace
