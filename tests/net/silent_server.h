/*
 * Opens a listening socket in the constructor and runs one thread that accepts connections and
 * stores their descriptors without reading or writing. The destructor signals that thread through
 * stop_, waits for it, and only then closes the sockets.
 */
#pragma once
// A TCP listener on a loopback port that accepts connections and never answers: the server that
// hangs. Connections are held until it is destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

class SilentServer {
  public:
    SilentServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 128);
        // The port was left at 0 for the system to choose, so the chosen one is read back here.
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since the loop uses listener_ from its first pass.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{listener_, POLLIN, 0};
                // Waiting at most 50 ms at a time lets the loop notice stop_. A blocking accept
                // would leave the destructor stuck in join.
                if (::poll(&p, 1, 50) > 0) {
                    int c = ::accept(listener_, nullptr, nullptr);
                    if (c >= 0) held_.push_back(c);
                }
            }
        });
    }
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        // The thread fills held_ without a lock, so it may be read only after the join.
        for (int c : held_) ::close(c);
        ::close(listener_);
    }
    // The thread holds `this`, so the object must stay where it was built.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace net_test
