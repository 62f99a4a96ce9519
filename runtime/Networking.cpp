/*
 * Gives the runtime one HTTP client, publishes it process-wide and delivers its finished requests
 * from the World's frame loop until Shutdown drains and withdraws it.
 */
#include "runtime/Networking.h"

#include <chrono>
#include <thread>

#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/net/CurlHttpClient.h"
#include "platform/settings/Settings.h"
#endif

namespace runtime {
namespace {

std::shared_ptr<platform::HttpClient> DefaultClient() {
#if defined(__EMSCRIPTEN__)
    return nullptr;  // a browser has no libcurl: the web host always brings its fetch client
#else
    return std::make_shared<platform::CurlHttpClient>(
        platform::CurlHttpClient::Options::FromSettings(platform::Settings::Shared()));
#endif
}

}  // namespace

Networking::Networking(platform::World& world, std::shared_ptr<platform::HttpClient> hosted)
    : client_(hosted ? std::move(hosted) : DefaultClient()) {
    platform::HttpClient::SetShared(client_);
    std::weak_ptr<platform::HttpClient> weak = client_;
    // The callback holds a weak pointer, so it keeps no client alive and does nothing once the
    // last owner has let go.
    world.phases().AddUnowned(platform::FramePhase::Completions, [weak] {
        if (auto c = weak.lock()) c->Deliver();
    });
}

Networking::~Networking() {
    Shutdown();
}

void Networking::Shutdown() {
    if (!client_) return;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitGraceSeconds);
    // No frames run in here, so completions have to be delivered by hand while the transfers wind
    // down.
    while (client_->InFlight() > 0 && std::chrono::steady_clock::now() < until) {
        client_->Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client_->Shutdown();
    // Another client may have been published since; only our own is withdrawn.
    if (platform::HttpClient::Shared() == client_) platform::HttpClient::SetShared(nullptr);
    client_.reset();
}

}  // namespace runtime
