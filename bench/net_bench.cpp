// The frame step while reports wait on a server that never answers, against the same frame with
// nothing in flight: the transfers run on the HTTP client's thread, so the two should not differ.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/log/Debug.h"
#include "platform/net/CurlHttpClient.h"
#include "telemetry/NetMonobehavior.h"
#include "tests/net/silent_server.h"

using namespace platform;

namespace {

struct Mover : Component {
    void Update() override { transform().Translate(Vec3{0, 0, Time::deltaTime()}); }
};

void BM_FrameStepWithRequestsInFlight(benchmark::State& state) {
    const size_t inFlight = static_cast<size_t>(state.range(0));
    Debug::SetEchoToStderr(false);  // the timeouts' warnings
    net_test::SilentServer silent;
    auto client = std::make_shared<CurlHttpClient>();
    HttpClient::SetShared(client);
    World world;
    world.phases().AddUnowned(FramePhase::Completions, [client] { client->Deliver(); });
    for (int i = 0; i < 1000; ++i) GameObject::Create("m")->AddComponent<Mover>();
    auto* net = GameObject::Create("net")->AddComponent<ZRNetWork::NetMonobehavior>();
    const std::string url = silent.Url();
    auto topUp = [&] {
        while (client->InFlight() < inFlight) net->Send(url, R"({"level":1})", false, nullptr);
    };
    topUp();
    world.Step(1.0 / 60);
    for (auto _ : state) {
        // Requests cut at their 5-s timeout are replaced outside the timing.
        if (client->InFlight() < inFlight) {
            state.PauseTiming();
            topUp();
            state.ResumeTiming();
        }
        world.Step(1.0 / 60);
    }
    state.counters["in_flight"] = static_cast<double>(client->InFlight());
    client->Shutdown();
    HttpClient::SetShared(nullptr);
}
BENCHMARK(BM_FrameStepWithRequestsInFlight)->Arg(0)->Arg(50)->MinTime(2.0);

}  // namespace
