// The quarrytide program. Until the game's screens exist it runs a small headless demo scene that
// exercises the engine and prints what happens.
#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

struct Runner : Component {
    float speed = 5;
    void Update() override {
        transform().Translate(Vec3{0, 0, speed * Time::deltaTime()});
    }
};

struct Reporter : Component {
    Ref<GameObject> watched;
    void Start() override { StartCoroutine(Report()); }
    Coroutine Report() {
        for (int i = 1; i <= 4; ++i) {
            co_await WaitForSeconds{0.5f};
            GameObject* go = watched.Get();
            std::printf("t=%.2fs  runner z=%.2f\n", Time::time(), go ? go->transform().position().z : -1.f);
        }
        Destroy(watched.Get());
        co_await NextFrame{};
        co_await NextFrame{};
        std::printf("t=%.2fs  runner destroyed, reference reads %s\n", Time::time(), watched ? "live" : "empty");
    }
};

}  // namespace

int main() {
    World world;
    Random::InitState(1);
    Template soldier("Soldier", [](GameObject& g) { g.AddComponent<Runner>()->speed = 4; });
    GameObject* runner = Instantiate(soldier);
    auto* reporter = GameObject::Create("Reporter")->AddComponent<Reporter>();
    reporter->watched = runner;
    std::printf("demo scene: one soldier runs at 4 units per second\n");
    for (int frame = 0; frame < 180; ++frame) world.Step(1.0 / 60);
    std::printf("done after %llu frames\n", static_cast<unsigned long long>(world.frameCount()));
    return 0;
}
