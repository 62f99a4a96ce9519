#pragma once
// quarrytide-server: a local stand-in for the maker's telemetry and configuration hosts, on one
// loopback address and port over TLS.
//
//   POST /?apikey=KEY               a play report (flat JSON); stored in its kind's table
//   POST /api/user.jsp              the device announcement; needs the "access-key" header
//   GET  /api/remote_config.jsp     the remote configuration file; needs the "access-key" header
//   GET  /static/...                files under the static directory (sample feeds, icons)
//
// A wrong or missing key is 401, a body over the limit 413, a body that is not the JSON of a known
// message 400. Each request is logged as one line without its query (the API key travels there).
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/TelemetryDb.h"

namespace platform {
class Settings;
}
namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace qtserver {

struct ServerConfig {
    std::string address = "127.0.0.1";
    int port = 8443;  // 0: any free port
    std::string certFile, keyFile;
    std::string databaseFile;
    std::string remoteConfigFile;
    std::string staticDir;  // optional
    std::string apiKey;     // 32 letters and digits
    std::string accessKey;  // UUID form
    size_t maxBodyBytes = 64 * 1024;
    bool logRequests = true;  // one line per request on stderr

    // server.address, server.port, server.cert_file, server.key_file, server.database,
    // server.remote_config, server.static_dir, server.max_body_bytes, and the keys the game sends:
    // telemetry.api_key, net.access_key.
    static ServerConfig FromSettings(const platform::Settings& settings);
    // Empty when the configuration can serve; otherwise what is wrong.
    std::string Check() const;
};

class QuarrytideServer {
  public:
    explicit QuarrytideServer(ServerConfig config);
    ~QuarrytideServer();
    QuarrytideServer(const QuarrytideServer&) = delete;
    QuarrytideServer& operator=(const QuarrytideServer&) = delete;

    // Opens the database, loads the certificate, binds and serves on a thread of its own.
    bool Start(std::string& error);
    int port() const { return port_; }
    void Stop();

  private:
    void Routes();
    bool Authorized(const httplib::Request& req, httplib::Response& res, bool byApiKey) const;
    void Store(const httplib::Request& req, httplib::Response& res, const MessageKind* fixedKind);
    void ServeRemoteConfig(const httplib::Request& req, httplib::Response& res) const;

    ServerConfig config_;
    TelemetryDb db_;
    std::unique_ptr<httplib::SSLServer> http_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
};

}  // namespace qtserver
