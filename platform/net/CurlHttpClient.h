#pragma once
// HttpClient on libcurl: every transfer runs on one worker thread (a curl multi handle); the main
// thread only hands requests over and picks up results in Deliver(), so a slow, dead or hostile
// server never holds up a frame.
//
// TLS peer and host verification are always on. `caFile` adds a trusted certificate file (the local
// service's self-signed certificate, say) to the system's. Bounded: an answer larger than
// `maxBodyBytes` is a network error, and beyond `maxInFlight` transfers a new request is refused as
// one. Only http and https URLs are accepted; a header name or value with a line break is refused.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/HttpClient.h"

namespace platform {

class Settings;

class CurlHttpClient final : public HttpClient {
  public:
    struct Options {
        std::string caFile;
        size_t maxBodyBytes = 4 * 1024 * 1024;
        size_t maxInFlight = 64;

        // "net.ca_file", "net.max_body_bytes", "net.max_in_flight".
        static Options FromSettings(const Settings& settings);
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId Start(HttpRequest request, Completion done) override;
    void Cancel(RequestId id) override;
    size_t InFlight() const override { return completions_.size(); }
    size_t Deliver() override;
    void Shutdown() override;

  private:
    struct Transfer;
    struct Finished {
        RequestId id;
        HttpResult result;
    };

    void Refuse(RequestId id, const HttpRequest& request, std::string why);
    void Run();

    const Options options_;
    // Main thread only.
    std::unordered_map<RequestId, Completion> completions_;
    RequestId lastId_ = 0;
    bool shutDown_ = false;

    // Shared with the worker.
    std::mutex mutex_;
    std::vector<Transfer*> incoming_;
    std::vector<RequestId> cancelled_;
    std::vector<Finished> finished_;
    std::atomic<bool> stop_{false};
    void* multi_ = nullptr;  // CURLM*
    std::thread worker_;
};

}  // namespace platform
