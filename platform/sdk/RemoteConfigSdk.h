#pragma once
// The remote-config SDK as the game sees it: defaults, a fetch, what the last fetch did, the
// activation of fetched values and typed reads. Completions come on the main thread, inside the
// frame loop, never inside the call that asked.
#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace platform::sdk {

// How an asynchronous call ended.
enum class TaskStatus { Canceled, Faulted, Completed };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
};

class RemoteConfigSdk {
  public:
    virtual ~RemoteConfigSdk() = default;

    // `done` may be empty.
    virtual void SetDefaultsAsync(std::map<std::string, bool> defaults,
                                  std::function<void(TaskStatus)> done) = 0;
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // `done` gets whether fetched values were activated.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    // The active value, else the default, else false.
    virtual bool GetBoolean(const std::string& key) const = 0;
};

}  // namespace platform::sdk
