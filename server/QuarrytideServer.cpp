/*
 * Runs an HTTPS service that stores posted messages in a database and hands out a remote
 * configuration file. Start checks the configuration, opens the database, loads the certificate,
 * registers the routes and binds the port before a background thread begins to listen; Stop ends
 * that loop and joins the thread. Each API request passes Authorized first and then goes to Store
 * or ServeRemoteConfig. Refusals and stored messages are answered through Answer as a JSON object
 * with code and msg, while a served configuration is sent as it is.
 */
#include "server/QuarrytideServer.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/settings/Settings.h"

namespace qtserver {

namespace {

bool IsApiKeyForm(const std::string& k) {
    if (k.size() != 32) return false;
    // Taken as unsigned char because isalnum is undefined for negative values, which a plain char
    // can hold.
    for (unsigned char c : k)
        if (!std::isalnum(c)) return false;
    return true;
}

bool IsUuidForm(const std::string& k) {
    if (k.size() != 36) return false;
    for (size_t i = 0; i < k.size(); ++i) {
        // These positions split 36 characters into groups of 8, 4, 4, 4 and 12.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? k[i] != '-' : !std::isxdigit(static_cast<unsigned char>(k[i]))) return false;
    }
    return true;
}

bool IsLoopback(const std::string& address) {
    return address == "::1" || address == "localhost" || address.rfind("127.", 0) == 0;
}

// Compares in time that does not depend on where the texts differ.
bool SameSecret(const std::string& given, const std::string& expected) {
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both texts.
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

void Answer(httplib::Response& res, int status, const std::string& code, const std::string& msg) {
    res.status = status;
    nlohmann::json j = {{"code", code}, {"msg", msg}};
    res.set_content(j.dump(), "application/json");
}

constexpr size_t kWorkers = 32;

const char* Reason(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "body too large";
        case 414:
            return "address too long";
        default:
            return "error";
    }
}

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // Tells whether the file could be opened; an empty file still counts as ok and is left for the
    // JSON parser to reject.
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ServerConfig ServerConfig::FromSettings(const platform::Settings& s) {
    ServerConfig c;
    c.address = s.Get("server.address", c.address);
    c.port = s.GetInt("server.port", c.port);
    c.certFile = s.Get("server.cert_file");
    c.keyFile = s.Get("server.key_file");
    c.databaseFile = s.Get("server.database");
    c.remoteConfigFile = s.Get("server.remote_config");
    c.staticDir = s.Get("server.static_dir");
    int max = s.GetInt("server.max_body_bytes", static_cast<int>(c.maxBodyBytes));
    // Zero or a negative setting keeps the default; cast to size_t, a negative one would become a
    // huge limit.
    if (max > 0) c.maxBodyBytes = static_cast<size_t>(max);
    c.apiKey = s.Get("telemetry.api_key");
    c.accessKey = s.Get("net.access_key");
    return c;
}

// Returns the first rule broken, or an empty text when the settings can be used. Port 0 is allowed
// because Start then lets the system choose a free port.
std::string ServerConfig::Check() const {
    if (!IsLoopback(address)) return "server.address must be a loopback address (127.x.x.x, ::1, localhost)";
    if (port < 0 || port > 65535) return "server.port must be 0 to 65535";
    if (certFile.empty() || keyFile.empty()) return "server.cert_file and server.key_file must be set";
    if (databaseFile.empty()) return "server.database must be set";
    if (remoteConfigFile.empty()) return "server.remote_config must be set";
    if (!IsApiKeyForm(apiKey)) return "telemetry.api_key must be 32 letters and digits";
    if (!IsUuidForm(accessKey)) return "net.access_key must have the form 8-4-4-4-12 hexadecimal digits";
    return {};
}

QuarrytideServer::QuarrytideServer(ServerConfig config) : config_(std::move(config)) {}

QuarrytideServer::~QuarrytideServer() {
    Stop();
}

bool QuarrytideServer::Start(std::string& error) {
    error = config_.Check();
    if (!error.empty()) return false;
    if (!db_.Open(config_.databaseFile, error)) return false;
    http_ = std::make_unique<httplib::SSLServer>(config_.certFile.c_str(), config_.keyFile.c_str());
    if (!http_->is_valid()) {
        error = "cannot load the certificate " + config_.certFile + " with its key " + config_.keyFile;
        return false;
    }
    // The handlers are in place before the port is bound, so no request can arrive ahead of them.
    Routes();
    if (config_.port == 0)
        port_ = http_->bind_to_any_port(config_.address);
    else
        port_ = http_->bind_to_port(config_.address, config_.port) ? config_.port : -1;
    // Both ways of binding signal failure with a value that is not positive, so one test covers
    // them.
    if (port_ <= 0) {
        error = "cannot listen on " + config_.address + ":" + std::to_string(config_.port);
        return false;
    }
    // Cleared before the thread exists; done later, it could overwrite the true that a quickly
    // ending loop has set.
    listenEnded_ = false;
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        // Releases the wait below when listening ends before is_running was ever seen as true.
        listenEnded_ = true;
    });
    // Until the loop runs, stop() does nothing and a Stop right after Start would wait forever.
    while (!http_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// The loop has to be told to stop before the join, or the join would not return. Before Start, or
// on a second call as from the destructor, there is no thread left to join.
void QuarrytideServer::Stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

void QuarrytideServer::Routes() {
    httplib::SSLServer& h = *http_;
    h.set_payload_max_length(config_.maxBodyBytes);
    h.set_read_timeout(5, 0);
    h.set_write_timeout(5, 0);
    // An idle kept-alive connection holds a worker thread: let it go soon, and have enough workers
    // that a burst of clients does not wait behind idle ones.
    h.set_keep_alive_timeout(1);
    h.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    if (config_.logRequests)
        h.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    h.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Answer(res, 500, "500", "internal error");
    });
    h.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for error answers the routes made themselves; the test for
        // an empty body keeps their message, and only bare errors such as an unknown path get a
        // generic one.
        if (res.body.empty()) Answer(res, res.status, std::to_string(res.status), Reason(res.status));
    });
    // Telemetry passes no kind, so Store works it out from the members; the announcement route
    // below names its kind.
    h.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
        if (Authorized(req, res, true)) Store(req, res, nullptr);
    });
    h.Post("/api/user.jsp", [this](const httplib::Request& req, httplib::Response& res) {
        if (Authorized(req, res, false)) Store(req, res, &NotifyUserKind());
    });
    h.Get("/api/remote_config.jsp", [this](const httplib::Request& req, httplib::Response& res) {
        if (Authorized(req, res, false)) ServeRemoteConfig(req, res);
    });
    if (!config_.staticDir.empty()) h.set_mount_point("/static", config_.staticDir);
}

// Writes the 401 answer itself, so a caller only has to stop when this returns false. A missing
// parameter or header reads as empty text and fails on length, since Check requires keys of 32 and
// 36 characters.
bool QuarrytideServer::Authorized(const httplib::Request& req, httplib::Response& res, bool byApiKey) const {
    bool ok = byApiKey ? SameSecret(req.get_param_value("apikey"), config_.apiKey)
                       : SameSecret(req.get_header_value("access-key"), config_.accessKey);
    if (!ok) Answer(res, 401, "401", byApiKey ? "wrong or missing apikey" : "wrong or missing access-key");
    return ok;
}

void QuarrytideServer::Store(const httplib::Request& req, httplib::Response& res, const MessageKind* kind) {
    // With exceptions turned off, malformed text yields a discarded value, which becomes a 400
    // here instead of reaching the exception handler as a 500.
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return Answer(res, 400, "400", "the body is not a JSON object");
    if (!kind) kind = Classify(body);
    if (!kind) return Answer(res, 400, "400", "the members match no known message");
    // Needed after Classify too, because that compares names and not types: a level sent as text
    // gets this far and is refused here.
    std::string error = CheckMembers(*kind, body);
    if (!error.empty()) return Answer(res, 400, "400", error);
    // The database receives the parsed body and the original text. Its error goes to stderr, and
    // the client learns only that nothing was stored.
    if (!db_.Insert(*kind, body, req.body, error)) {
        std::fprintf(stderr, "database: %s\n", error.c_str());
        return Answer(res, 500, "500", "not stored");
    }
    Answer(res, 200, "200", "ok");
}

void QuarrytideServer::ServeRemoteConfig(const httplib::Request& req, httplib::Response& res) const {
    std::string environment = req.get_param_value("environment");
    if (req.get_param_value("player_id").empty()) return Answer(res, 400, "400", "player_id is missing");
    // An absent environment is accepted. The value is only validated: both names get the same
    // file.
    if (!environment.empty() && environment != "RELEASED" && environment != "DEV")
        return Answer(res, 400, "400", "environment must be RELEASED or DEV");
    bool ok = false;
    // Read anew for every request, so an edited file takes effect without a restart.
    std::string text = ReadFile(config_.remoteConfigFile, ok);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // An unreadable file also fails to parse, so ok serves to choose the right wording for the
    // log.
    if (!ok || doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "remote config file %s is %s\n", config_.remoteConfigFile.c_str(),
                     ok ? "not a JSON object" : "unreadable");
        return Answer(res, 500, "500", "remote configuration unavailable");
    }
    res.status = 200;
    // Sends the parsed document written out again, so the file's own spacing is not kept.
    res.set_content(doc.dump(), "application/json");
}

}  // namespace qtserver
