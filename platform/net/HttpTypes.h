#pragma once
// What an HTTP transfer is asked to do and what came back.
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;         // POST only, sent as is
    std::string contentType;  // of the body; empty for none
    bool chunked = false;     // send the body with chunked transfer encoding
    double timeoutSeconds = 5;
};

struct HttpResult {
    std::string url;
    // No HTTP answer came back: DNS failure, refused connection, TLS failure, timeout, cancelled,
    // or an answer larger than the client accepts.
    bool isNetworkError = false;
    // An answer came back with a status of 400 or above.
    bool isHttpError = false;
    long responseCode = 0;
    std::string error;  // what went wrong, for the log; empty on success
    std::string text;   // the response body
};

}  // namespace platform
