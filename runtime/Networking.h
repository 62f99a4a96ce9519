#pragma once
// The game's HTTP client for one runtime: the host's, or a libcurl one made from the settings,
// shared with the game. Its completions are delivered in the frame's Completions phase; at quit it
// waits a moment for transfers still running (the last level's report), then cancels the rest.
#include <memory>

namespace platform {
class World;
class HttpClient;
}  // namespace platform

namespace runtime {

class Networking {
  public:
    static constexpr double kQuitGraceSeconds = 1.0;

    // `hosted` may be null.
    Networking(platform::World& world, std::shared_ptr<platform::HttpClient> hosted);
    ~Networking();
    Networking(const Networking&) = delete;
    Networking& operator=(const Networking&) = delete;

    void Shutdown();

  private:
    std::shared_ptr<platform::HttpClient> client_;
};

}  // namespace runtime
