// What a steady frame costs in time and in heap allocations (the goal is none): an idle world, the
// same with its frame view filled, 100 trigger contacts at rest, and the real game's home screen.
#include <benchmark/benchmark.h>

#include "app/AdCloser.h"
#include "app/Finger.h"
#include "bench/AllocationCounter.h"
#include "core/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Camera.h"
#include "platform/log/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FrameView.h"
#include "platform/render/Renderer.h"
#include "runtime/Runtime.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Idle : Component {
    void Update() override {}
};

struct StayCounter : Component {
    long stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

// Runs `frame` once per iteration and reports allocations per frame beside the time.
template <class Frame>
void Measure(benchmark::State& state, Frame&& frame) {
    for (int i = 0; i < 30; ++i) frame();  // warm up: buffers reach their steady size
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// A camera and 200 drawn, idle objects.
void BuildIdleScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    auto material = Material::Create("Stone");
    material->SetFloat("_Turn", 0.1f);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
        go->AddComponent<Idle>();
        go->AddComponent<Visual>();
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
}

void BM_IdleFrame(benchmark::State& state) {
    World world;
    BuildIdleScene();
    Measure(state, [&] { world.Step(kFrame); });
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameWithView(benchmark::State& state) {
    World world;
    BuildIdleScene();
    FrameView view;
    Measure(state, [&] {
        world.Step(kFrame);
        FillFrameView(world, view);
    });
}
BENCHMARK(BM_IdleFrameWithView)->Unit(benchmark::kMicrosecond);

// `range(0)` pairs of overlapping triggers that never move: every fixed step reports a stay.
void BM_RestingTriggerContacts(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        const Vec3 at{static_cast<float>(i) * 3, 0, 0};
        for (int side = 0; side < 2; ++side) {
            GameObject* go = GameObject::Create(side ? "Gate" : "Soldier");
            go->transform().SetPosition(at + Vec3{0.2f * static_cast<float>(side), 0, 0});
            go->AddComponent<StayCounter>();
            auto* box = go->AddComponent<BoxCollider>();
            box->isTrigger = true;
        }
    }
    Measure(state, [&] { world.Step(kFrame); });
    state.counters["contacts"] = static_cast<double>(world.physics().contactCount());
}
BENCHMARK(BM_RestingTriggerContacts)->Arg(100)->Unit(benchmark::kMicrosecond);

// The real game on the headless runtime, waiting on its home screen.
void BM_HomeScreenFrame(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    HeadlessHost host;
    runtime::RuntimeConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "quarrytide_bench_store";
    config.fresh = true;
    runtime::Runtime rt(host, config);
    if (!rt.ok() || !rt.Boot()) {
        state.SkipWithError(rt.error().c_str());
        return;
    }
    // The launch's app-open ad holds the loading screen until a finger closes it.
    app::Finger finger(rt.world().input());
    app::AdCloser closer(finger);
    const bool up = rt.RunUntil(
        [&] {
            closer.Frame();
            return rt.world().sceneManager().GetActiveScene().buildIndex() != kLoadingSceneIndex;
        },
        3600);
    if (!up) {
        state.SkipWithError("the main scene did not come up");
        return;
    }
    for (int i = 0; i < 120; ++i) rt.Frame();
    Measure(state, [&] { rt.Frame(); });
}
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
