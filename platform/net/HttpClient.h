#pragma once
// The game's HTTP client, behind an interface the host provides: the desktop hosts use libcurl
// (CurlHttpClient); a browser host would carry transfers through fetch.
//
// Start() returns at once; the transfer runs elsewhere and its completion is run on the main
// thread, inside the frame loop, by Deliver(). A completion never runs inside Start(), even for a
// request refused at once (bad URL, too many in flight): it comes with the next Deliver(). A
// cancelled transfer's completion is not run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/HttpTypes.h"

namespace platform {

class HttpClient {
  public:
    using RequestId = uint64_t;
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;

    virtual RequestId Start(HttpRequest request, Completion done) = 0;
    virtual void Cancel(RequestId id) = 0;
    // Transfers started and not yet delivered or cancelled.
    virtual size_t InFlight() const = 0;
    // Main thread, once per frame: runs the completions that have arrived; returns how many.
    virtual size_t Deliver() = 0;
    // Cancels everything still running and stops the client's threads. Nothing is delivered
    // afterwards; Start() then fails every request.
    virtual void Shutdown() = 0;

    // The client the game uses; none until the host sets one (every request then fails as a
    // network error).
    static std::shared_ptr<HttpClient> Shared();
    static void SetShared(std::shared_ptr<HttpClient> client);
};

}  // namespace platform
