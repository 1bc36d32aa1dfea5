// The desktop transport: libcurl's multi interface.
#include "engine/services/http_client.h"

// libcurl is opened at the first request, not linked: a run that never goes online (headless
// tests, --offline) does not load it or the TLS libraries it brings. Its types and constants
// come from the header; the calls go through the table below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/device.h"

namespace fh {
namespace {

using Clock = std::chrono::steady_clock;

#define FH_CURL_CALLS(X)                                                                              \
    X(global_init) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(easy_strerror)          \
    X(multi_init) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read)         \
    X(multi_cleanup) X(slist_append) X(slist_free_all)

struct Curl {
#define FH_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    FH_CURL_CALLS(FH_CURL_MEMBER)
#undef FH_CURL_MEMBER
    std::string missing;  // why it could not be opened; empty when it was
};

// The process's libcurl, opened and initialised once; null (with a log line, once) when the
// system has none.
const Curl* curl_library() {
    static const Curl curl = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            c.missing = why ? why : "libcurl.so.4 cannot be opened";
            return c;
        }
#define FH_CURL_LOAD(name)                                                                  \
    c.name = reinterpret_cast<decltype(c.name)>(dlsym(lib, "curl_" #name));               \
    if (!c.name && c.missing.empty()) c.missing = "libcurl lacks curl_" #name;
        FH_CURL_CALLS(FH_CURL_LOAD)
#undef FH_CURL_LOAD
        if (c.missing.empty()) c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    static const bool reported = [] {
        if (!curl.missing.empty()) log_line("no HTTP: " + curl.missing);
        return true;
    }();
    (void)reported;
    return curl.missing.empty() ? &curl : nullptr;
}

}  // namespace

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string post_body;
    std::string body;
    std::size_t cap = 0;
    bool over_cap = false;
    Clock::time_point started;
    char error_buffer[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Impl {
    const Curl* curl = nullptr;
    CURLM* multi = nullptr;  // made at the first request that goes out
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Requests refused before they reach the network (offline, a bad address), finished on
    // the next poll so callers always see a request become done later, never at once.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> refused;
};

namespace {

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->over_cap = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

HttpClient::HttpClient(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
    limits_ = limits_from_settings(world);
}

HttpClient::~HttpClient() {
    const Curl* curl = impl_->curl;
    if (!curl) return;
    for (auto& [easy, t] : impl_->transfers) {
        curl->multi_remove_handle(impl_->multi, easy);
        curl->easy_cleanup(easy);
        curl->slist_free_all(t->headers);
    }
    curl->multi_cleanup(impl_->multi);
}

std::size_t HttpClient::in_flight() const { return impl_->transfers.size() + impl_->refused.size(); }

std::shared_ptr<const HttpRequest> HttpClient::start(const std::string& url, std::string post_body,
                                                     const std::string& content_type, bool is_post) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    const Device* device = world().find_system<Device>();
    if (device && !device->network_reachable()) {
        impl_->refused.emplace_back(request, "network unreachable");
        return request;
    }
    if (!impl_->curl) {
        impl_->curl = curl_library();
        if (impl_->curl) impl_->multi = impl_->curl->multi_init();
    }
    const Curl* curl = impl_->curl;
    if (!curl || !impl_->multi) {
        impl_->refused.emplace_back(request, "no HTTP library");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = limits_.max_body_bytes;
    t->post_body = std::move(post_body);
    t->started = Clock::now();
    CURL* e = curl->easy_init();
    t->easy = e;
    curl->easy_setopt(e, CURLOPT_URL, url.c_str());
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, limits_.max_redirects);
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
    // A declared length over the cap is refused before any of the body is read.
    curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.max_body_bytes));
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_USERAGENT, "fernhollow/0.1");
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_body);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->error_buffer);
    curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (is_post) {
        t->headers = curl->slist_append(t->headers, ("Content-Type: " + content_type).c_str());
        curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl->easy_setopt(e, CURLOPT_POSTFIELDS, t->post_body.data());
        curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post_body.size()));
    }
    if (curl->multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl->easy_cleanup(e);
        curl->slist_free_all(t->headers);
        impl_->refused.emplace_back(request, "the request could not be started");
        return request;
    }
    impl_->transfers.emplace(e, std::move(t));
    return request;
}

void HttpClient::poll() {
    auto refused = std::move(impl_->refused);
    impl_->refused.clear();
    for (auto& [request, why] : refused) finish(*request, why);
    if (impl_->transfers.empty()) return;
    const Curl* curl = impl_->curl;

    int running = 0;
    curl->multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl->multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        auto it = impl_->transfers.find(e);
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        HttpRequest& r = *t->request;
        r.ms_ = std::chrono::duration<double, std::milli>(Clock::now() - t->started).count();
        const CURLcode code = msg->data.result;
        std::string error;
        if (t->over_cap || code == CURLE_FILESIZE_EXCEEDED) {
            error = "the reply is over the cap of " + std::to_string(t->cap) + " bytes";
        } else if (code != CURLE_OK) {
            error = t->error_buffer[0] ? t->error_buffer : curl->easy_strerror(code);
        } else {
            curl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status_);
            if (r.status_ >= 400) {
                r.status_error_ = true;
                error = "HTTP " + std::to_string(r.status_);
            }
        }
        // A failed transfer's partial body is nothing to act on; an error reply's body is
        // kept for the log.
        if (error.empty() || r.status_error_) r.body_ = std::move(t->body);
        else r.status_ = 0;
        curl->multi_remove_handle(impl_->multi, e);
        curl->easy_cleanup(e);
        curl->slist_free_all(t->headers);
        finish(r, error);
    }
}

}  // namespace fh
