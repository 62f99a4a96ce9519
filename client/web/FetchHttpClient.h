#pragma once
// HttpClient through the browser's fetch: the page's origin rules apply (same origin, or a server
// that allows us by CORS), TLS is the browser's. Transfers run in the browser; their results wait
// here until Deliver() runs them inside the frame loop, as the libcurl client's do.
//
// Bounded as the desktop client is: an answer larger than `maxBodyBytes` is a network error, and
// beyond `maxInFlight` transfers a new request is refused as one. Only http and https URLs are
// accepted; a header name or value with a line break is refused. A chunked body is sent whole
// (fetch picks the framing).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/HttpClient.h"

struct emscripten_fetch_t;

namespace client {

class FetchHttpClient final : public platform::HttpClient {
  public:
    struct Options {
        size_t maxBodyBytes = 4 * 1024 * 1024;
        size_t maxInFlight = 64;
    };

    FetchHttpClient() : FetchHttpClient(Options{}) {}
    explicit FetchHttpClient(Options options) : options_(options) {}
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    RequestId Start(platform::HttpRequest request, Completion done) override;
    void Cancel(RequestId id) override;
    size_t InFlight() const override { return transfers_.size(); }
    size_t Deliver() override;
    void Shutdown() override;

  private:
    struct Transfer {
        Completion done;
        platform::HttpRequest request;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;  // name, value, ..., nullptr as fetch wants them
        emscripten_fetch_t* fetch = nullptr;
    };
    struct Finished {
        RequestId id;
        platform::HttpResult result;
    };

    static void OnDone(emscripten_fetch_t* fetch);
    void Finish(RequestId id, platform::HttpResult result);

    const Options options_;
    std::unordered_map<RequestId, Transfer> transfers_;
    std::vector<Finished> finished_;
    RequestId lastId_ = 0;
    bool shutDown_ = false;
};

}  // namespace client
