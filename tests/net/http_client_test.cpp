/*
 * Exercises the curl-based HTTP client against a local TLS service, a server that never answers,
 * and addresses where no usable answer can be had. Requests are started on the client, but their
 * callbacks run only when the test calls Deliver, so the helpers here poll it until a condition
 * holds or real time runs out. Two parameterised suites cover answers by status code and failures
 * without an answer; the single tests look at storage, load, size limits, timeouts and
 * cancellation. The service is started once per suite and keeps its rows between tests, so the
 * tests read the newest row or compare counts.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "tests/net/local_service.h"
#include "tests/net/silent_server.h"
#include "tests/platform/platform_test_support.h"

using platform::CurlHttpClient;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResult;

namespace {

// The level report used as the valid body. It is compared byte for byte with the stored copy, and
// one case edits its level, so its exact text matters.
constexpr const char* kLevelLog =
    R"({"clientTime":1715342400000,"level":12,"difficulty":"easy","duration":37,"status":"fail",)"
    R"("where":"Runmode","country":"EN","version":"1.0","platform":"PC"})";

// Makes the client accept the certificate in the given file; the local service's own certificate
// is what the tests normally pass.
CurlHttpClient::Options Trusting(const std::string& caFile) {
    CurlHttpClient::Options o;
    o.caFile = caFile;
    return o;
}

// Delivers until `done` holds or `seconds` of real time pass.
bool DeliverUntil(platform::HttpClient& client, const std::function<bool()>& done, double seconds = 10) {
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The condition is tested before the deadline, so work that is already done returns true
        // at once without a Deliver, and a result that came with the last Deliver still counts.
        if (std::chrono::steady_clock::now() > end) return false;
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Turns the callback interface into a blocking call. An empty optional means that no completion
// came within the default 10 seconds, which differs from a completion that reports an error.
std::optional<HttpResult> Fetch(platform::HttpClient& client, HttpRequest request) {
    std::optional<HttpResult> out;
    client.Start(std::move(request), [&](const HttpResult& r) { out = r; });
    DeliverUntil(client, [&] { return out.has_value(); });
    return out;
}

HttpRequest Post(std::string url, std::string body, bool chunked = false) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = "application/json";
    r.chunked = chunked;
    return r;
}

HttpRequest Get(std::string url, std::string accessKey = net_test::LocalService::kAccessKey) {
    HttpRequest r;
    r.url = std::move(url);
    // An empty key sends no header at all instead of an empty one, which is how the cases without
    // a key are made.
    if (!accessKey.empty()) r.headers.emplace_back("access-key", std::move(accessKey));
    return r;
}

// The derived suites share this one static pointer. Suites run one after another, each starting
// its own service and clearing the pointer at the end, so a service is never shared between
// suites.
class HttpClientServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { service = new net_test::LocalService(); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    static inline net_test::LocalService* service = nullptr;
};

struct ServiceCase {
    const char* what;
    // The request is built by a function because the table is filled before any service is
    // running, and its URL is only known once one is.
    std::function<HttpRequest(const net_test::LocalService&)> request;
    long status;
};

class HttpClientServiceAnswers : public HttpClientServiceTest,
                                 public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(HttpClientServiceAnswers, TheServiceAnswersEachRequestWithItsStatus) {
    CurlHttpClient client(Trusting(service->caFile()));
    auto r = Fetch(client, GetParam().request(*service));
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->isNetworkError) << r->error;
    EXPECT_EQ(r->responseCode, GetParam().status) << r->text;
    // A refusal such as 401 or 413 is still an answer: it sets isHttpError but not isNetworkError,
    // which is kept for exchanges that gave no usable response.
    EXPECT_EQ(r->isHttpError, GetParam().status >= 400);
}

using LS = net_test::LocalService;
// The refusals differ from an accepted request in as little as possible. The oversized body, for
// instance, is 71,680 spaces before a valid report; leading spaces are legal JSON, so only its
// size can earn the 413.
INSTANTIATE_TEST_SUITE_P(
    Service, HttpClientServiceAnswers,
    ::testing::Values(
        ServiceCase{"level report", [](const LS& s) { return Post(s.TelemetryUrl(), kLevelLog); }, 200},
        ServiceCase{"chunked level report",
                    [](const LS& s) { return Post(s.TelemetryUrl(), kLevelLog, true); }, 200},
        ServiceCase{"wrong api key", [](const LS& s) { return Post(s.Url("/?apikey=x"), kLevelLog); }, 401},
        ServiceCase{"no api key", [](const LS& s) { return Post(s.Url("/"), kLevelLog); }, 401},
        ServiceCase{"malformed json", [](const LS& s) { return Post(s.TelemetryUrl(), R"({"level":)"); },
                    400},
        ServiceCase{"unknown members", [](const LS& s) { return Post(s.TelemetryUrl(), R"({"a":1})"); }, 400},
        ServiceCase{"wrong member type",
                    [](const LS& s) {
                        std::string body = kLevelLog;
                        // The first "12" in the report is the level, as the timestamp before it
                        // does not contain that pair of digits. The member becomes "level":"12", a
                        // string where a number belongs.
                        body.replace(body.find("12"), 2, "\"12\"");
                        return Post(s.TelemetryUrl(), body);
                    },
                    400},
        ServiceCase{
            "oversized body",
            [](const LS& s) { return Post(s.TelemetryUrl(), std::string(70 * 1024, ' ') + kLevelLog); }, 413},
        ServiceCase{
            "remote config",
            [](const LS& s) { return Get(s.Url("/api/remote_config.jsp?player_id=p&environment=RELEASED")); },
            200},
        ServiceCase{"remote config wrong access key",
                    [](const LS& s) {
                        return Get(s.Url("/api/remote_config.jsp?player_id=p"),
                                   "00000000-1111-2222-3333-444444444445");
                    },
                    401},
        ServiceCase{"remote config no access key",
                    [](const LS& s) { return Get(s.Url("/api/remote_config.jsp?player_id=p"), ""); }, 401},
        ServiceCase{
            "remote config bad environment",
            [](const LS& s) { return Get(s.Url("/api/remote_config.jsp?player_id=p&environment=x")); }, 400},
        ServiceCase{"unknown path", [](const LS& s) { return Get(s.Url("/nothing")); }, 404}),
    platform_test::CaseName<ServiceCase>);

TEST_F(HttpClientServiceTest, AReportIsStoredWithItsMembersAndRawBody) {
    CurlHttpClient client(Trusting(service->caFile()));
    auto r = Fetch(client, Post(service->TelemetryUrl(), std::string(kLevelLog).replace(53, 0, ""), true));
    ASSERT_TRUE(r && r->responseCode == 200) << (r ? r->text : "no answer");
    // Rows from other tests may already be in the table, so only the newest is read. Values come
    // back as text, which is why the level is compared with "12".
    auto rows = service->Query(
        "SELECT level, difficulty, duration, status, \"where\", raw FROM cs_level_log ORDER BY id DESC LIMIT "
        "1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"12", "easy", "37", "fail", "Runmode", kLevelLog}));
}

TEST_F(HttpClientServiceTest, ManyClientsAtOnceAndGarbageOnTheSocketLeaveTheServiceServing) {
    // Plain bytes where a TLS handshake belongs.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Skips the first ten characters of Host(), the host name and its colon, to leave the port
    // number. A host of another length would break this.
    addr.sin_port = htons(static_cast<uint16_t>(std::stoi(service->Host().substr(10))));
    ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const char junk[] = "GET / HTTP/1.1\r\n\r\n\x16\x03\xff\xff";
    ASSERT_GT(::send(s, junk, sizeof junk, 0), 0);
    ::close(s);

    // The table may hold earlier rows, so the test compares the count before and after instead of
    // expecting a fixed total.
    auto before = std::stoi(service->Query("SELECT COUNT(*) FROM cs_ad_log")[0][0]);
    CurlHttpClient client(Trusting(service->caFile()));
    const int n = 40;
    int ok = 0, answered = 0;
    std::string ad =
        R"({"clientTime":1,"sessionId":"","type":"Interstitial","adId":"","adSource":"","adName":"",)"
        R"("adWhere":"inter_Endgame","level":3,"country":"EN","version":"1.0","platform":"PC"})";
    // All 40 requests are started before the first Deliver, so they are pending together. The
    // callbacks run inside Deliver on this thread, so the plain counters need no lock.
    for (int i = 0; i < n; ++i)
        client.Start(Post(service->TelemetryUrl(), ad), [&](const HttpResult& r) {
            ++answered;
            if (r.responseCode != 200) ADD_FAILURE() << r.error << " " << r.text;
            ok += r.responseCode == 200;
        });
    ASSERT_TRUE(DeliverUntil(
        client, [&] { return answered == n; }, 30));
    EXPECT_EQ(ok, n);
    // The difference must be exactly 40, which catches a report stored twice as well as one that
    // was acknowledged but not stored.
    EXPECT_EQ(std::stoi(service->Query("SELECT COUNT(*) FROM cs_ad_log")[0][0]) - before, n);
}

TEST_F(HttpClientServiceTest, StaticFilesAreServedAndAnswersOverTheCapAreNetworkErrors) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before it is requested.
    std::ofstream(service->staticDir() / "feed.xml") << "<games/>";
    std::ofstream(service->staticDir() / "big.bin") << std::string(300 * 1024, 'x');
    auto options = Trusting(service->caFile());
    // The cap is 262,144 bytes and the big file has 307,200, so the feed fits and the big file
    // does not. The error message checked below quotes the cap in bytes.
    options.maxBodyBytes = 256 * 1024;
    CurlHttpClient client(options);

    auto feed = Fetch(client, Get(service->Url("/static/feed.xml"), ""));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->responseCode, 200);
    EXPECT_EQ(feed->text, "<games/>");

    auto big = Fetch(client, Get(service->Url("/static/big.bin"), ""));
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->isNetworkError);
    EXPECT_NE(big->error.find("larger than 262144 bytes"), std::string::npos) << big->error;
    // An answer that breaks the cap gives no partial text, so a caller cannot mistake a cut-off
    // body for a whole one.
    EXPECT_TRUE(big->text.empty());
}

struct FailureCase {
    const char* what;
    std::function<std::string(const LS&)> url;
    bool trustService;  // otherwise trust a certificate of another server
};

class HttpClientFailures : public HttpClientServiceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailures, NoAnswerIsANetworkErrorWithItsReason) {
    // Holds the foreign certificate and is declared before the client, so the file stays in place
    // for as long as the client may read it.
    TempDir other;
    std::string ca = GetParam().trustService ? service->caFile()
                                             : net_test::MakeTestCertificate(other.path()).certFile.string();
    CurlHttpClient client(Trusting(ca));
    std::string url = GetParam().url(*service);
    auto r = Fetch(client, Get(url));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_FALSE(r->isHttpError);
    EXPECT_FALSE(r->error.empty());
    // The result carries the requested URL even when nothing was reached, and for the case without
    // a URL that is the empty string.
    EXPECT_EQ(r->url, url);
}

// Finds a port where a connection is refused. Binding to port 0 lets the system choose a free one,
// getsockname reads which it was, and closing the socket leaves nobody listening there.
int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

// The top-level domain "invalid" is reserved and never resolves, so the unknown host needs no
// outside network. The file URL is one that libcurl itself can handle, so that case checks that
// the client turns away other schemes.
INSTANTIATE_TEST_SUITE_P(
    Failures, HttpClientFailures,
    ::testing::Values(
        FailureCase{"certificate of another server",
                    [](const LS& s) { return s.Url("/api/remote_config.jsp?player_id=p"); }, false},
        FailureCase{"host name not in the certificate",
                    [](const LS& s) { return "https://127.0.0.2:" + s.Host().substr(10) + "/"; }, true},
        FailureCase{"connection refused",
                    [](const LS&) { return "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/"; },
                    true},
        FailureCase{"unknown host", [](const LS&) { return std::string("https://quarrytide.invalid/"); },
                    true},
        FailureCase{"not http", [](const LS&) { return std::string("file:///etc/hostname"); }, true},
        FailureCase{"no url", [](const LS&) { return std::string(); }, true}),
    platform_test::CaseName<FailureCase>);

TEST(HttpClientTest, ASilentServerIsCutAtTheTimeout) {
    net_test::SilentServer silent;
    CurlHttpClient client;
    HttpRequest r = Get(silent.Url());
    // Far below the 10 seconds Fetch waits, so a result can only arrive in time if the client
    // itself ends the request.
    r.timeoutSeconds = 0.3;
    auto result = Fetch(client, r);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isNetworkError);
    EXPECT_NE(result->error.find("timed out"), std::string::npos) << result->error;
}

TEST(HttpClientTest, CompletionsRunOnlyInDeliverAndNeverAfterCancelOrShutdown) {
    net_test::SilentServer silent;
    CurlHttpClient::Options options;
    // Two slots, and a server that never replies, keep the first two requests pending, so the
    // third is refused for lack of room.
    options.maxInFlight = 2;
    CurlHttpClient client(options);
    int first = 0, second = 0;
    std::optional<HttpResult> third, badHeader;
    auto a = client.Start(Get(silent.Url()), [&](const HttpResult&) { ++first; });
    client.Start(Get(silent.Url()), [&](const HttpResult&) { ++second; });
    client.Start(Get(silent.Url()), [&](const HttpResult& r) { third = r; });
    HttpRequest injected = Get(silent.Url());
    // The line break inside the value would end this header and begin a second one. Both slots are
    // full at this point, yet the error names the line break, so the headers are checked ahead of
    // the limit.
    injected.headers.emplace_back("access-key", "k\r\nX-Evil: 1");
    client.Start(injected, [&](const HttpResult& r) { badHeader = r; });
    EXPECT_FALSE(third.has_value()) << "refusals come through Deliver too";

    ASSERT_TRUE(DeliverUntil(client, [&] { return third && badHeader; }));
    EXPECT_TRUE(third->isNetworkError);
    EXPECT_NE(third->error.find("too many requests in flight"), std::string::npos);
    EXPECT_NE(badHeader->error.find("line break"), std::string::npos);

    // Two requests were pending and the refused ones take no slot, so cancelling the first leaves
    // exactly one.
    client.Cancel(a);
    EXPECT_EQ(client.InFlight(), 1u);
    client.Shutdown();
    EXPECT_EQ(client.InFlight(), 0u);
    // Delivering once more after the shutdown gives any leftover completion its chance to run;
    // both counters must still be 0.
    client.Deliver();
    EXPECT_EQ(first + second, 0);
    // After Shutdown no new request is accepted, and an id of 0 says that none was started.
    EXPECT_EQ(client.Start(Get(silent.Url()), [&](const HttpResult&) { ++first; }), 0u);
}

}  // namespace
