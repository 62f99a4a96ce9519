/*
 * Runs HTTP requests through Emscripten's fetch and holds their results until the frame loop asks
 * for them. Start records a Transfer, hands the fetch a heap Ticket naming the client and the id,
 * and returns; OnDone turns the finished fetch into a result in finished_. Deliver later matches
 * results to transfers_ by id and runs the completions, so an id missing from transfers_ means
 * cancelled. Refused requests take the same road, which keeps completions from running inside
 * Start.
 */
#include "client/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace client {
namespace {

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool WebUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The fetch's user data points at a live client only while the client has the transfer; a
// cancelled or shut-down transfer's callback finds nothing and just frees the fetch.
struct Ticket {
    FetchHttpClient* client;
    platform::HttpClient::RequestId id;
};

}  // namespace

FetchHttpClient::~FetchHttpClient() {
    Shutdown();
}

platform::HttpClient::RequestId FetchHttpClient::Start(platform::HttpRequest request, Completion done) {
    const RequestId id = ++lastId_;
    // Stores the completion under the new id as well as the result, because Deliver skips results
    // whose id has no transfer. Reads request and done, so it may be used only before they are
    // moved below.
    auto refuse = [&](std::string why) {
        platform::HttpResult r;
        r.url = request.url;
        r.isNetworkError = true;
        r.error = std::move(why);
        transfers_[id].done = std::move(done);
        finished_.push_back({id, std::move(r)});
        return id;
    };
    if (shutDown_) return refuse("the HTTP client is shut down");
    if (!WebUrl(request.url)) return refuse("only http and https URLs are fetched: " + request.url);
    // The count includes transfers that have finished but still wait for Deliver, refused ones
    // among them.
    if (transfers_.size() >= options_.maxInFlight) return refuse("too many transfers in flight");
    for (const auto& [name, value] : request.headers)
        if (HasLineBreak(name) || HasLineBreak(value)) return refuse("a header holds a line break");

    // An unordered_map leaves its elements in place when it grows, so the pointers into t given to
    // the fetch outlast later Starts.
    Transfer& t = transfers_[id];
    t.done = std::move(done);
    t.request = std::move(request);
    for (const auto& [name, value] : t.request.headers) {
        t.headerText.push_back(name);
        t.headerText.push_back(value);
    }
    if (!t.request.contentType.empty() && t.request.method == platform::HttpMethod::Post) {
        t.headerText.push_back("Content-Type");
        t.headerText.push_back(t.request.contentType);
    }
    // Pointers are taken only once headerText is complete; a further push_back could move the
    // strings and leave them dangling.
    for (const std::string& h : t.headerText) t.headers.push_back(h.c_str());
    t.headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t.request.method == platform::HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = t.headers.data();
    if (t.request.method == platform::HttpMethod::Post) {
        attr.requestData = t.request.body.data();
        attr.requestDataSize = t.request.body.size();
    }
    // At least a millisecond, at most a day, as the desktop client keeps it (0 would mean none).
    const double seconds =
        t.request.timeoutSeconds > 0.001 ? std::min(t.request.timeoutSeconds, 86400.0) : 0.001;
    // 2.5 seconds become 2500 ms; zero or a negative value becomes 1 ms.
    attr.timeoutMSecs = static_cast<unsigned long>(seconds * 1000);
    // Freed by OnDone or by Cancel, whichever comes first.
    attr.userData = new Ticket{this, id};
    // One handler serves both outcomes, as OnDone tells them apart by the status.
    attr.onsuccess = &FetchHttpClient::OnDone;
    attr.onerror = &FetchHttpClient::OnDone;
    t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
    return id;
}

void FetchHttpClient::OnDone(emscripten_fetch_t* fetch) {
    auto* ticket = static_cast<Ticket*>(fetch->userData);
    // No ticket: Cancel is closing this fetch right now (closing a running one reports it as an
    // error from inside the close); the closer frees it.
    if (!ticket) return;
    {
        FetchHttpClient& self = *ticket->client;
        auto it = self.transfers_.find(ticket->id);
        if (it != self.transfers_.end() && it->second.fetch == fetch) {
            platform::HttpResult r;
            r.url = it->second.request.url;
            r.responseCode = fetch->status;
            if (fetch->status == 0) {
                r.isNetworkError = true;
                r.error = fetch->statusText[0] ? fetch->statusText : "no answer (network, CORS or timeout)";
            } else if (fetch->numBytes > self.options_.maxBodyBytes) {
                r.isNetworkError = true;
                r.error =
                    "the answer is larger than " + std::to_string(self.options_.maxBodyBytes) + " bytes";
            } else {
                r.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
                // An HTTP error keeps its body: a 404 gives the text, isHttpError and "HTTP 404",
                // but is not a network error.
                if (fetch->status >= 400) {
                    r.isHttpError = true;
                    r.error = "HTTP " + std::to_string(fetch->status);
                }
            }
            // OnDone closes this fetch itself below, so a later Cancel must not find it and close
            // it again.
            it->second.fetch = nullptr;
            self.Finish(ticket->id, std::move(r));
        }
    }
    delete ticket;
    emscripten_fetch_close(fetch);
}

void FetchHttpClient::Finish(RequestId id, platform::HttpResult result) {
    finished_.push_back({id, std::move(result)});
}

void FetchHttpClient::Cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (emscripten_fetch_t* f = it->second.fetch) {
        // Closing a running fetch aborts it; its completion is not run.
        delete static_cast<Ticket*>(f->userData);
        // Cleared before the close, which may call OnDone from inside; OnDone would otherwise use
        // the deleted ticket and close the fetch a second time.
        f->userData = nullptr;
        emscripten_fetch_close(f);
    }
    transfers_.erase(it);
    // Covers a transfer that had already finished and whose result was still waiting.
    std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
}

size_t FetchHttpClient::Deliver() {
    std::vector<Finished> ready;
    // Completions may call Start, and a refusal adds to finished_. Swapping keeps this loop's list
    // stable and leaves such results for the next Deliver.
    ready.swap(finished_);
    size_t n = 0;
    for (Finished& f : ready) {
        auto it = transfers_.find(f.id);
        if (it == transfers_.end()) continue;  // cancelled meanwhile
        // Moved out and erased before the call, so the completion can start or cancel transfers
        // without touching an entry in use.
        Completion done = std::move(it->second.done);
        transfers_.erase(it);
        if (done) done(f.result);
        ++n;
    }
    return n;
}

void FetchHttpClient::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // The ids are copied first because Cancel erases from transfers_, which would break a loop
    // over the map itself.
    std::vector<RequestId> ids;
    for (const auto& [id, t] : transfers_) ids.push_back(id);
    for (RequestId id : ids) Cancel(id);
    finished_.clear();
}

}  // namespace client
