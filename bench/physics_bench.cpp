// Trigger detection with a crowd: capsules running forward through a track of trigger volumes.
// Reports the cost per crowd member of one physics step, for the sort-and-sweep broadphase and for
// the all-pairs baseline. BM_TriggerStep_ArmedCrowd gives every member a body and a striking
// volume (a trigger on a child) that reaches its neighbours, as the game's melee soldiers have:
// most of its contacts are inside the crowd.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;

// Counts the calls so that delivery is part of the measured work, as in the game.
class Tally : public Component {
  public:
    long* calls = nullptr;
    void OnTriggerEnter(Collider&) override { ++*calls; }
    void OnTriggerStay(Collider&) override { ++*calls; }
    void OnTriggerExit(Collider&) override { ++*calls; }
};

constexpr float kTrackLength = 200;
constexpr int kVolumes = 60;
constexpr float kSpacing = 0.5f;
constexpr float kStep = 10 * 0.02f;  // 10 units per second, one fixed step

struct Track {
    World world;
    GameObject* rig = nullptr;
    long calls = 0;

    Track(int members, Broadphase mode, bool armed = false) {
        world.physics().SetBroadphase(mode);
        for (int i = 0; i < kVolumes; ++i) {
            GameObject* go = GameObject::Create("Gate" + std::to_string(i));
            go->transform().SetPosition({0, 0, kTrackLength * static_cast<float>(i) / (kVolumes - 1)});
            go->AddComponent<Tally>()->calls = &calls;
            auto* box = go->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->center = {0, 1.25f, 0};
            box->size = {10, 2.5f, 0.5f};
        }
        // Rows of ten across the road (0, -1, +1, ... -5 spacings), one spacing apart, under one
        // rig that moves: the members' own transforms stay put, as in the runner.
        rig = GameObject::Create("Rig");
        rig->transform().SetPosition({0, 0, kTrackLength / 2});
        for (int i = 0; i < members; ++i) {
            int col = i % 10, row = i / 10;
            float slot = col == 0 ? 0.f : static_cast<float>(col % 2 ? -(col + 1) / 2 : col / 2);
            GameObject* m = GameObject::Create("Soldier", rig);
            m->SetTag("Player");
            m->transform().SetLocalPosition({slot * kSpacing, 0, -static_cast<float>(row) * kSpacing});
            auto* cap = m->AddComponent<CapsuleCollider>();
            cap->radius = 0.25f;
            cap->height = 1.5f;
            cap->center = {0, 0.75f, 0};
            if (!armed) continue;
            m->AddComponent<Rigidbody>();
            GameObject* strike = GameObject::Create("AttackCheck", m);
            strike->transform().SetLocalPosition({0, 0.8f, 0.2f});
            auto* volume = strike->AddComponent<BoxCollider>();
            volume->size = {0.4f, 0.6f, 0.6f};
            volume->isTrigger = true;
        }
        world.physics().Step();
    }

    void Advance() {
        Vec3 p = rig->transform().position();
        p.z = p.z > kTrackLength + 5 ? -5 : p.z + kStep;
        rig->transform().SetPosition(p);
        world.physics().Step();
    }
};

void Run(benchmark::State& state, Broadphase mode, bool armed = false) {
    const int members = static_cast<int>(state.range(0));
    Track track(members, mode, armed);
    size_t contacts = 0;
    for (auto _ : state) {
        track.Advance();
        contacts += track.world.physics().contactCount();
    }
    state.counters["per_member"] = benchmark::Counter(
        members, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["contacts"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(track.calls);
}

void BM_TriggerStep_SortAndSweep(benchmark::State& state) {
    Run(state, Broadphase::SortAndSweep);
}
void BM_TriggerStep_AllPairs(benchmark::State& state) {
    Run(state, Broadphase::AllPairs);
}
void BM_TriggerStep_ArmedCrowd(benchmark::State& state) {
    Run(state, Broadphase::SortAndSweep, true);
}

}  // namespace

BENCHMARK(BM_TriggerStep_SortAndSweep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_AllPairs)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_ArmedCrowd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// n² at ten thousand takes a good fraction of a second per step: a few steps make the point.
BENCHMARK(BM_TriggerStep_AllPairs)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
