#pragma once
// A world whose telemetry client talks to quarrytide-server started for the test: the shared HTTP
// client trusts the service's certificate and is delivered once per frame, and the settings point
// both hosts and both keys at the service.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "telemetry/CSMessage.h"
#include "telemetry/NetManager.h"
#include "telemetry/NetMonobehavior.h"
#include "telemetry/RemoteConfigManager.h"
#include "tests/net/local_service.h"
#include "tests/support/stepper.h"

namespace telemetry_test {

inline const char* const kSettingKeys[] = {"telemetry.host", "telemetry.api_key", "remote_config.host",
                                           "net.access_key"};

class TelemetryWorld {
  public:
    explicit TelemetryWorld(net_test::LocalService* service, const std::string& trustedCa = "") {
        Reset();
        platform::Device::SetUniqueIdentifier("dev1");
        platform::CurlHttpClient::Options options;
        options.caFile = trustedCa.empty() && service ? service->caFile() : trustedCa;
        client = std::make_shared<platform::CurlHttpClient>(options);
        platform::HttpClient::SetShared(client);
        std::weak_ptr<platform::CurlHttpClient> weak = client;
        world.phases().AddUnowned(platform::FramePhase::Completions, [weak] {
            if (auto c = weak.lock()) c->Deliver();
        });
        if (service) PointAt(*service);
    }
    ~TelemetryWorld() {
        client->Shutdown();
        platform::HttpClient::SetShared(nullptr);
        Reset();
    }

    static void PointAt(const net_test::LocalService& service) {
        auto& s = platform::Settings::Shared();
        s.Set("telemetry.host", service.Host());
        s.Set("telemetry.api_key", net_test::LocalService::kApiKey);
        s.Set("remote_config.host", service.Host());
        s.Set("net.access_key", net_test::LocalService::kAccessKey);
    }

    // Makes the client's component; its Start (the announcement and the config request) runs on
    // the next frame.
    ZRNetWork::NetMonobehavior* StartClient() {
        return platform::GameObject::Create("Net")->AddComponent<ZRNetWork::NetMonobehavior>();
    }

    // Steps frames (with a little real time each) until `done` holds or `seconds` pass.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frames.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Until no transfer runs, and one frame more for the sequences that waited on them.
    bool Settle(double seconds = 10) {
        bool done = StepUntil([&] { return client->InFlight() == 0; }, seconds);
        frames.Step();
        return done;
    }

    platform::World world;
    const test_support::Stepper frames{world, test_support::kDisplayFrame};
    std::shared_ptr<platform::CurlHttpClient> client;

  private:
    static void Reset() {
        for (const char* k : kSettingKeys) platform::Settings::Shared().Unset(k);
        platform::PlayerPrefs::Close();
        platform::Device::Reset();
        ZRNetWork::RemoteConfigManager::Forget();
        ZRNetWork::NetManager::OnCallback.Clear();
        ZRNetWork::NetManager::Destroy();
        ZRNetWork::MessageQueue::Clear();
    }
};

}  // namespace telemetry_test
