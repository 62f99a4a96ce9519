/*
 * Carries HTTP transfers on a worker thread while the calling thread keeps the completions.
 * Start() checks a request and queues a Transfer in incoming_; Run() swaps that queue out, drives
 * the transfers through one curl multi handle and pushes their outcomes to finished_; Deliver()
 * matches outcomes to completions by id and runs them. The queues are shared under mutex_, while
 * completions_ belongs to the calling thread and has no lock. Requests refused in Start() bypass
 * the worker and go straight to finished_.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

#include "platform/log/Debug.h"
#include "platform/settings/Settings.h"

namespace platform {

namespace {

// curl's global setup must happen once per process, however many clients are made, and before the
// first handle exists.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Each header is sent as one line, so a break inside a name or value would start another header.
bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Header names ignore case. Both ranges have an end, so lengths must match too: "content-type"
// equals "Content-Type", "Content" does not.
bool SameName(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

CurlHttpClient::Options CurlHttpClient::Options::FromSettings(const Settings& settings) {
    Options o;
    o.caFile = settings.Get("net.ca_file");
    int body = settings.GetInt("net.max_body_bytes", static_cast<int>(o.maxBodyBytes));
    // Zero or a negative setting keeps the default, and the test also stops a negative from
    // turning into a huge size_t.
    if (body > 0) o.maxBodyBytes = static_cast<size_t>(body);
    int inFlight = settings.GetInt("net.max_in_flight", static_cast<int>(o.maxInFlight));
    if (inFlight > 0) o.maxInFlight = static_cast<size_t>(inFlight);
    return o;
}

// One transfer, owned by the worker from the moment it is handed over.
struct CurlHttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    size_t maxBody = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t uploaded = 0;
    // Set by Write() so that Result() can tell this abort from other write failures.
    bool tooLarge = false;
    // curl keeps pointers to this buffer and to the Transfer itself, so a Transfer must not move
    // or be copied once Setup() has run.
    char error[CURL_ERROR_SIZE] = {};

    // The handle goes first because curl does not copy the header list, which must outlive it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // Counts what has really arrived, which covers answers that announce no length. With a
        // limit of 100, 90 bytes held and 11 more abort, while 10 more still fit.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }

    // Hands out the body piece by piece; returning 0 ends the upload. A 100-byte body with a
    // 64-byte buffer goes out as 64, 36, then 0.
    static size_t Read(char* into, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = std::min(size * count, t->request.body.size() - t->uploaded);
        std::copy_n(t->request.body.data() + t->uploaded, n, into);
        t->uploaded += n;
        return n;
    }

    void Setup(const Options& options) {
        easy = curl_easy_init();
        const HttpRequest& r = request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for timeouts, which do not mix with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // At least a millisecond, at most a day; nonsense (NaN) counts as the least.
        double seconds = r.timeoutSeconds > 0.001 ? std::min(r.timeoutSeconds, 86400.0) : 0.001;
        long ms = static_cast<long>(seconds * 1000);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        // Rejects an answer up front when its announced length is over the limit; Write() handles
        // the rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        // Lets Run() get from a finished curl handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);

        bool hasContentType = false;
        for (const auto& [name, value] : r.headers) {
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
            hasContentType = hasContentType || SameName(name, "Content-Type");
        }
        if (r.method == HttpMethod::Post) {
            // A Content-Type given among the headers wins over the contentType field, so two are
            // never sent.
            if (!hasContentType && !r.contentType.empty())
                headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
            headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            if (r.chunked) {
                headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
                curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::Read);
                curl_easy_setopt(easy, CURLOPT_READDATA, this);
            } else {
                // The explicit size lets the body contain zero bytes. curl reads the body in
                // place, so request must stay unchanged until the transfer ends.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            }
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    // Turns curl's outcome into an HttpResult. It moves the body out, so it can be called once per
    // transfer.
    HttpResult Result(CURLcode code) {
        HttpResult out;
        out.url = request.url;
        if (code != CURLE_OK) {
            out.isNetworkError = true;
            if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                out.error = "response larger than " + std::to_string(maxBody) + " bytes";
            else
                out.error = error[0] ? std::string(error) : curl_easy_strerror(code);
            return out;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        out.responseCode = status;
        // A redirect is not followed, as curl does so only on request; a 302 therefore arrives as
        // a plain result with neither error flag set.
        out.isHttpError = status >= 400;
        if (out.isHttpError) out.error = "HTTP error " + std::to_string(status);
        out.text = std::move(body);
        return out;
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {
    GlobalInit();
    multi_ = curl_multi_init();
    // Started last, because Run() reads multi_ as soon as it begins.
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    Shutdown();
}

// Queues a failure like any other outcome, so the completion runs in a later Deliver() and not
// inside Start().
void CurlHttpClient::Refuse(RequestId id, const HttpRequest& request, std::string why) {
    HttpResult r;
    r.url = request.url;
    r.isNetworkError = true;
    r.error = std::move(why);
    std::lock_guard lock(mutex_);
    finished_.push_back({id, std::move(r)});
}

HttpClient::RequestId CurlHttpClient::Start(HttpRequest request, Completion done) {
    if (shutDown_) return 0;
    // Ids begin at 1, which leaves 0 to mean that the client is shut down and the completion was
    // dropped.
    RequestId id = ++lastId_;
    completions_.emplace(id, std::move(done));
    if (!IsHttpUrl(request.url)) {
        Refuse(id, request, request.url.empty() ? "no URL" : "not an http or https URL");
        return id;
    }
    for (const auto& [name, value] : request.headers)
        if (HasLineBreak(name) || HasLineBreak(value)) {
            Refuse(id, request, "header \"" + name + "\" contains a line break");
            return id;
        }
    // The new request is already counted, so with a limit of 64 the 65th is refused. Outcomes
    // still waiting for Deliver() count as well.
    if (completions_.size() > options_.maxInFlight) {
        Refuse(id, request, "too many requests in flight (" + std::to_string(options_.maxInFlight) + ")");
        return id;
    }
    // Ownership passes to the queue here: the worker deletes what it has taken, Shutdown() what it
    // has not.
    auto* t = new Transfer;
    t->id = id;
    t->request = std::move(request);
    t->maxBody = options_.maxBodyBytes;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(t);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void CurlHttpClient::Cancel(RequestId id) {
    // Erasing the completion is what silences the request, even if its outcome already waits in
    // finished_. Unknown or delivered ids do nothing.
    if (!completions_.erase(id)) return;
    {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

size_t CurlHttpClient::Deliver() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping lets the completions run without the lock, so they may call Start() or
        // Cancel(); what they queue waits for the next call.
        ready.swap(finished_);
    }
    size_t delivered = 0;
    for (Finished& f : ready) {
        auto it = completions_.find(f.id);
        if (it == completions_.end()) continue;  // cancelled meanwhile
        Completion done = std::move(it->second);
        // Erased before the call, since the completion may itself change the map and invalidate
        // the iterator.
        completions_.erase(it);
        ++delivered;
        if (!done) continue;
        try {
            done(f.result);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("HTTP completion failed: ") + e.what());
        }
    }
    return delivered;
}

void CurlHttpClient::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Must be set before the wakeup, or the worker could wake, see no stop and go back to waiting.
    stop_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The worker uses the multi handle until it ends, so joining comes before the cleanup.
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    completions_.clear();
    std::lock_guard lock(mutex_);
    for (Transfer* t : incoming_) delete t;
    incoming_.clear();
    finished_.clear();
}

// Worker thread: takes over new work, lets curl advance, collects finished transfers, then sleeps
// until something happens.
void CurlHttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<RequestId, Transfer*> running;
    auto drop = [&](Transfer* t) {
        curl_multi_remove_handle(multi, t->easy);
        running.erase(t->id);
        delete t;
    };
    while (!stop_) {
        std::vector<Transfer*> added;
        std::vector<RequestId> cancelled;
        {
            std::lock_guard lock(mutex_);
            added.swap(incoming_);
            cancelled.swap(cancelled_);
        }
        // Additions come before cancellations: a request started and cancelled between two rounds
        // must be in running, or its cancellation would be lost.
        for (Transfer* t : added) {
            t->Setup(options_);
            running.emplace(t->id, t);
            curl_multi_add_handle(multi, t->easy);
        }
        for (RequestId id : cancelled)
            if (auto it = running.find(id); it != running.end()) drop(it->second);

        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
            // The message and the Transfer are gone after drop(), so the result and id are taken
            // first.
            HttpResult result = t->Result(m->data.result);
            RequestId id = t->id;
            drop(t);
            std::lock_guard lock(mutex_);
            finished_.push_back({id, std::move(result)});
        }
        // Sleeps until a socket is ready, a curl timer is due, curl_multi_wakeup() is called or a
        // second has passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by the stop are freed without an outcome.
    for (auto& [id, t] : running) {
        curl_multi_remove_handle(multi, t->easy);
        delete t;
    }
}

}  // namespace platform
