/*
 * Puts everything the server needs into a temporary directory, starts the server in the
 * constructor, and hands tests the URLs, keys and certificate for talking to it. Tests can replace
 * the remote config file at any time, and they read telemetry back through a separate read-only
 * SQLite connection rather than through the server. The helpers and the server agree on file
 * locations because both take them from config_.
 */
#pragma once
// quarrytide-server started in the test on a free loopback port, with a certificate made for the
// test and keys of the right form. `caFile` is what a client must trust to reach it.
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/QuarrytideServer.h"
#include "tests/app/temp_dir.h"
#include "tests/net/test_certificate.h"

namespace net_test {

class LocalService {
  public:
    static constexpr const char* kApiKey = "T3stKey0000000000000000000000001";
    static constexpr const char* kAccessKey = "00000000-1111-2222-3333-444444444444";

    explicit LocalService(const std::string& remoteConfig = R"({"code":"200","msg":"","data":{}})") {
        cert_ = MakeTestCertificate(dir_.path() / "tls");
        // Port 0 asks the system for a free port. The number is known only once the server has
        // started, so Host() asks the server for it and not config_.
        config_.port = 0;
        config_.logRequests = false;
        config_.certFile = cert_.certFile;
        config_.keyFile = cert_.keyFile;
        config_.databaseFile = dir_.path() / "telemetry.db";
        config_.remoteConfigFile = dir_.path() / "remote_config.json";
        config_.staticDir = dir_.path() / "static";
        std::filesystem::create_directories(config_.staticDir);
        config_.apiKey = kApiKey;
        config_.accessKey = kAccessKey;
        SetRemoteConfig(remoteConfig);
        // The certificate, the directories and the remote config file all exist by now, so the
        // server can look for them as soon as it is built.
        server_ = std::make_unique<qtserver::QuarrytideServer>(config_);
        std::string error;
        // Throwing from the constructor means no test ever holds a service that failed to start.
        if (!server_->Start(error)) throw std::runtime_error("quarrytide-server: " + error);
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(server_->port()); }
    std::string Url(const std::string& pathAndQuery) const { return "https://" + Host() + pathAndQuery; }
    std::string TelemetryUrl() const { return Url(std::string("/?apikey=") + kApiKey); }
    std::string caFile() const { return cert_.certFile.string(); }
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::filesystem::path staticDir() const { return config_.staticDir; }

    void SetRemoteConfig(const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed when this statement ends.
        // Truncating keeps a shorter text from leaving the tail of a longer one.
        std::ofstream(config_.remoteConfigFile, std::ios::trunc) << text;
    }

    // Rows of `sql`, each cell as text ("" for NULL), read from the service's database.
    std::vector<std::vector<std::string>> Query(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(config_.databaseFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            // The message belongs to the connection, so it is copied before the connection is
            // closed.
            std::string e = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(e);
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                auto* t = sqlite3_column_text(st, i);
                // SQLite may reuse this buffer after the next step, so the text is copied into the
                // row. A NULL cell and an empty one look the same to the caller.
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            rows.push_back(std::move(row));
        }
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

  private:
    // Members are destroyed in reverse order, so the server is gone before the directory object
    // that holds its files.
    TempDir dir_;
    TestCertificate cert_;
    qtserver::ServerConfig config_;
    std::unique_ptr<qtserver::QuarrytideServer> server_;
};

}  // namespace net_test
