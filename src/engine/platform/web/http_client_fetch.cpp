// The browser transport: the browser's own fetch (through emscripten_fetch), so the page's
// origin rules and TLS are the browser's. The browser follows redirects itself and hides
// connect timeouts, redirects and the cause of a failure; what it lets us keep is kept: one
// total timeout, the body cap (a declared length over it is refused as the headers arrive,
// a body that grows past it as it streams in), and the status.
#include "engine/services/http_client.h"

#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/device.h"

namespace fh {
namespace {

using FetchClock = std::chrono::steady_clock;

}  // namespace

// Owned through a unique_ptr because its address is the fetch's userData and the request body is
// passed as a raw pointer into post_body, so it has to stay put and outlive the fetch.
struct FetchTransfer {
    std::shared_ptr<HttpRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    std::string post_body;
    std::string content_header;
    std::size_t cap = 0;
    bool over_cap = false;
    bool ended = false;
    bool failed = false;
    FetchClock::time_point started;
};

// Open fetches are keyed by their handle. Requests that never got one wait in `refused` with their
// reason, so they too end in poll() and not inside start().
struct HttpClient::Impl {
    std::map<emscripten_fetch_t*, std::unique_ptr<FetchTransfer>> transfers;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> refused;
};

namespace {

FetchTransfer* transfer_of(emscripten_fetch_t* fetch) { return static_cast<FetchTransfer*>(fetch->userData); }

// The callbacks only set flags; poll() decides the outcome. The size is tested again here in case
// no progress event showed the excess.
void on_success(emscripten_fetch_t* fetch) {
    FetchTransfer* t = transfer_of(fetch);
    t->ended = true;
    if (fetch->numBytes > t->cap) t->over_cap = true;
}

// Emscripten also calls this for HTTP error statuses such as 404, so `failed` alone doesn't mean
// that no reply came.
void on_error(emscripten_fetch_t* fetch) {
    FetchTransfer* t = transfer_of(fetch);
    t->ended = true;
    t->failed = true;
}

// totalBytes is the declared length, 0 when unknown, so the bytes received are tested as well:
// with a cap of 1000, 900 already in and 200 more make 1100 and set the flag.
void on_progress(emscripten_fetch_t* fetch) {
    FetchTransfer* t = transfer_of(fetch);
    if (fetch->totalBytes > t->cap || fetch->dataOffset + fetch->numBytes > t->cap) t->over_cap = true;
}

}  // namespace

HttpClient::HttpClient(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
    limits_ = limits_from_settings(world);
}

// Closing a running fetch can call on_error, which writes to its FetchTransfer, so the fetches are
// closed while the map still owns them. finish() isn't called for these requests.
HttpClient::~HttpClient() {
    for (auto& [fetch, t] : impl_->transfers) emscripten_fetch_close(fetch);
}

std::size_t HttpClient::in_flight() const { return impl_->transfers.size() + impl_->refused.size(); }

// Failures aren't returned to the caller here: a refused request comes back like a started one,
// and its reason is delivered by the next poll().
std::shared_ptr<const HttpRequest> HttpClient::start(const std::string& url, std::string post_body,
                                                     const std::string& content_type, bool is_post) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    const Device* device = world().find_system<Device>();
    if (device && !device->network_reachable()) {
        impl_->refused.emplace_back(request, "network unreachable");
        return request;
    }
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        impl_->refused.emplace_back(request, "only http and https addresses are fetched");
        return request;
    }
    auto t = std::make_unique<FetchTransfer>();
    t->request = request;
    t->cap = limits_.max_body_bytes;
    t->post_body = std::move(post_body);
    t->content_header = content_type;
    t->started = FetchClock::now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, is_post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.total_timeout_ms);
    attr.onsuccess = on_success;
    attr.onerror = on_error;
    attr.onprogress = on_progress;
    // The pointer stays valid when `t` moves into the map below, since only the unique_ptr moves
    // and not the transfer.
    attr.userData = t.get();
    // Names and values alternate, and the null ends the list.
    const char* headers[] = {"Content-Type", t->content_header.c_str(), nullptr};
    if (is_post) {
        attr.requestHeaders = headers;
        attr.requestData = t->post_body.data();
        attr.requestDataSize = t->post_body.size();
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        impl_->refused.emplace_back(request, "the request could not be started");
        return request;
    }
    t->fetch = fetch;
    impl_->transfers.emplace(fetch, std::move(t));
    return request;
}

void HttpClient::poll() {
    // Taken out first, so a request refused while finish() runs lands in the emptied list and
    // waits for the next poll() without disturbing this loop.
    auto refused = std::move(impl_->refused);
    impl_->refused.clear();
    for (auto& [request, why] : refused) finish(*request, why);

    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        FetchTransfer& t = *it->second;
        const double ms = std::chrono::duration<double, std::milli>(FetchClock::now() - t.started).count();
        const bool late = ms > double(limits_.total_timeout_ms);
        // A transfer over its cap or its time is ended here even if the browser hasn't finished
        // with it.
        if (!t.ended && !t.over_cap && !late) {
            ++it;
            continue;
        }
        HttpRequest& r = *t.request;
        r.ms_ = ms;
        emscripten_fetch_t* fetch = it->first;
        std::string error;
        // The order matters. An oversized reply may also carry status 200, so the cap comes first.
        // A 404 sets `failed` too, so the status is tested before that flag, which keeps "HTTP
        // 404" and its body from being reported as a connection failure.
        if (t.over_cap) {
            error = "the reply is over the cap of " + std::to_string(t.cap) + " bytes";
        } else if (!t.ended) {
            error = "no reply within " + std::to_string(limits_.total_timeout_ms) + " ms";
        } else if (fetch->status >= 400) {
            r.status_ = fetch->status;
            r.status_error_ = true;
            error = "HTTP " + std::to_string(r.status_);
            r.body_.assign(fetch->data, fetch->numBytes);
        } else if (t.failed || fetch->status == 0) {
            // The browser tells no more than this (a refused origin looks like no server).
            error = "the browser could not fetch it (no connection, or refused by its origin rules)";
        } else {
            r.status_ = fetch->status;
            r.body_.assign(fetch->data, fetch->numBytes);
        }
        // The body was copied above because closing frees the fetch's data. The transfer must
        // still exist here, as an abort can call on_error.
        emscripten_fetch_close(fetch);  // also aborts one still running
        // `keep` holds the request behind `r` until finish() returns. The entry is erased before
        // that call, and map iterators survive insertions, so a request started meanwhile can't
        // upset the loop.
        std::unique_ptr<FetchTransfer> keep = std::move(it->second);
        it = impl_->transfers.erase(it);
        finish(r, error);
    }
}

}  // namespace fh
