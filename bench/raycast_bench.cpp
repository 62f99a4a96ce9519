// Ray casts into a runner scene: a crowd of capsules under one rig on a track of gate volumes and a
// ground box, with a ray from a camera above and behind the crowd through a point on the road (a
// held finger's pick).
//
//   BM_Raycast/<soldiers>/<moving>     the nearest hit; moving 1: the rig moves before every cast,
//                                      so every soldier's world pose changes, as in the run
//   BM_RaycastAll/<soldiers>/<moving>  every hit along the same ray
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;

struct RunnerScene {
    World world;
    GameObject* rig = nullptr;
    float wiggle = 0.05f;

    explicit RunnerScene(int soldiers) {
        GameObject* ground = GameObject::Create("Ground");
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->center = {0, -0.5f, 100};
        floor->size = {12, 1, 220};
        for (int i = 0; i < 40; ++i) {
            GameObject* gate = GameObject::Create("Gate" + std::to_string(i));
            gate->transform().SetPosition({i % 2 ? 3.f : -3.f, 0, 5.f * static_cast<float>(i)});
            auto* box = gate->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->center = {0, 1.25f, 0};
            box->size = {5, 2.5f, 0.5f};
        }
        rig = GameObject::Create("Rig");
        rig->transform().SetPosition({0, 0, 20});
        for (int i = 0; i < soldiers; ++i) {
            const int col = i % 20, row = i / 20;
            GameObject* m = GameObject::Create("Soldier", rig);
            m->transform().SetLocalPosition(
                {(static_cast<float>(col) - 9.5f) * 0.5f, 0, -static_cast<float>(row) * 0.5f});
            auto* cap = m->AddComponent<CapsuleCollider>();
            cap->isTrigger = true;
            cap->radius = 0.35f;
            cap->height = 1.5f;
            cap->center = {0, 0.75f, 0};
        }
    }

    // From behind and above the crowd towards the road ahead of it, as the run's camera looks.
    Ray FingerRay() const {
        const Vec3 eye = rig->transform().position() + Vec3{0, 12, -10};
        const Vec3 target = rig->transform().position() + Vec3{0.7f, 0, 6};
        return Ray(eye, target - eye);
    }

    void Move() {
        wiggle = -wiggle;
        rig->transform().SetPosition(rig->transform().position() + Vec3{wiggle, 0, 0});
    }
};

template <class Cast>
void Run(benchmark::State& state, Cast cast) {
    RunnerScene scene(static_cast<int>(state.range(0)));
    const bool moving = state.range(1) != 0;
    size_t hits = 0;
    for (auto _ : state) {
        if (moving) scene.Move();
        hits += cast(scene.world.physics(), scene.FingerRay());
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Raycast(benchmark::State& state) {
    Run(state, [](const PhysicsWorld& p, const Ray& r) { return p.Raycast(r) ? size_t{1} : size_t{0}; });
}
void BM_RaycastAll(benchmark::State& state) {
    Run(state, [](const PhysicsWorld& p, const Ray& r) { return p.RaycastAll(r).size(); });
}

void Args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"soldiers", "moving"})->Unit(benchmark::kMicrosecond);
    for (int moving = 0; moving < 2; ++moving)
        for (int soldiers : {10, 1000, 10000}) b->Args({soldiers, moving});
}
BENCHMARK(BM_Raycast)->Apply(Args);
BENCHMARK(BM_RaycastAll)->Apply(Args);

}  // namespace
