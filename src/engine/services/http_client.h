#pragma once
// HTTP over libcurl's multi interface (in the browser, over its fetch), driven once a frame
// from the frame's input step: no threads of our own, and a routine waits for a request with
// wait_until(done). Replies are
// untrusted input, so every request has connect and total timeouts, a body cap enforced while
// the body streams in (a chunked reply has no length to refuse up front), at most a few
// redirects and only to http or https, and verified TLS. Each finished request is traced as
// `http` (url, status, bytes, ms, error).
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/world_system.h"

namespace fh {

struct HttpLimits {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 20000;
    std::size_t max_body_bytes = 4u << 20;
    long max_redirects = 3;
};

class HttpRequest {
public:
    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    // The reply's status; 0 when no reply arrived.
    long status() const { return status_; }
    // No usable reply: no connection, a timeout, a cut or oversized body, a refused redirect.
    bool network_error() const { return done_ && !error_.empty() && status_error_ == false; }
    // A reply with an error status (400 and up).
    bool http_error() const { return status_error_; }
    bool ok() const { return done_ && error_.empty(); }
    // Why it failed, for the log; empty when it did not.
    const std::string& error() const { return error_; }
    const std::string& body() const { return body_; }
    double milliseconds() const { return ms_; }

private:
    friend class HttpClient;
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool status_error_ = false;
    bool done_ = false;
    double ms_ = 0;
};

class HttpClient : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::services;
    // Limits come from the settings (http.*) when the world has them.
    explicit HttpClient(World& world);
    ~HttpClient() override;

    std::shared_ptr<const HttpRequest> get(const std::string& url);
    std::shared_ptr<const HttpRequest> post(const std::string& url, std::string body, const std::string& content_type);

    // Moves every transfer on without blocking and finishes those that ended.
    void poll();
    void on_input() override { poll(); }

    const HttpLimits& limits() const { return limits_; }
    void set_limits(const HttpLimits& limits) { limits_ = limits; }
    std::size_t in_flight() const;

private:
    struct Impl;  // the transport: libcurl on the desktop, the browser's fetch on the web
    static HttpLimits limits_from_settings(World& world);
    std::shared_ptr<const HttpRequest> start(const std::string& url, std::string post_body, const std::string& content_type,
                                             bool is_post);
    void finish(HttpRequest& request, const std::string& error);
    std::unique_ptr<Impl> impl_;
    HttpLimits limits_;
};

}  // namespace fh
