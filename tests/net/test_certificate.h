#pragma once
// Self-signed certificates made on the spot for the TLS tests: each names 127.0.0.1 and localhost,
// so a client that trusts `certFile` accepts the server, and one that trusts another does not.
#include <filesystem>
#include <string>

namespace net_test {

struct TestCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

// Writes cert.pem and key.pem under `dir` (created if missing) with a fresh key.
TestCertificate MakeTestCertificate(const std::filesystem::path& dir);

}  // namespace net_test
