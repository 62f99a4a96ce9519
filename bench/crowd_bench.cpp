// Frame cost of a running crowd: the rig moving forward, every soldier animating, the camera
// following and the physics step over the crowd's bodies.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/runner/RunnerTemplates.h"
#include "merge/SO_Character.h"
#include "platform/engine/Engine.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"

using namespace platform;

namespace {

Quarrytide::Character::SO_CharacterPtr Definition(MyClass cls) {
    auto d = std::make_shared<Quarrytide::Character::SO_Character>();
    d->MyType = MyType::Player;
    d->MyClass = cls;
    d->Health = 40;
    d->Attack = 6;
    return d;
}

void BM_RunningCrowdFrame(benchmark::State& state) {
    World world;
    Random::InitState(1);
    content::RunnerTemplates soldiers{
        content::SoldierTemplate("Steve", Definition(MyClass::Default)),
        content::SoldierTemplate("Melee", Definition(MyClass::Melee)),
        content::SoldierTemplate("Ranged", Definition(MyClass::Range)),
    };
    content::PlayerRig rig = content::BuildPlayerRig(soldiers);
    content::BuildGameCamera(rig.crowd->gameObject(), rig.steering);
    world.Step(1.0 / 60);  // the crowd starts with its first soldier
    rig.crowd->PlusChacracterRandom(static_cast<int>(state.range(0)) - 1);
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["soldiers"] = static_cast<double>(rig.crowd->SoldierCount());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_RunningCrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
