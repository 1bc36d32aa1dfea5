// What every transport shares: the limits from the settings, the two verbs, and the trace
// of each finished request.
#include "engine/services/http_client.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/settings.h"

namespace fh {

// Starts from the struct's defaults, which hold as they are when the world has no settings. The
// redirect limit is not read from the settings.
HttpLimits HttpClient::limits_from_settings(World& world) {
    HttpLimits limits;
    if (const Settings* s = world.find_system<Settings>()) {
        // Settings are in seconds, limits in milliseconds; multiplying before the cast keeps
        // fractions, so 2.5 becomes 2500.
        limits.connect_timeout_ms = long(s->get_number("http.connect_timeout_seconds", 5) * 1000);
        limits.total_timeout_ms = long(s->get_number("http.total_timeout_seconds", 20) * 1000);
        limits.max_body_bytes = std::size_t(s->get_number("http.max_body_bytes", double(limits.max_body_bytes)));
    }
    return limits;
}

std::shared_ptr<const HttpRequest> HttpClient::get(const std::string& url) { return start(url, {}, {}, false); }

std::shared_ptr<const HttpRequest> HttpClient::post(const std::string& url, std::string body,
                                                    const std::string& content_type) {
    // The flag, not the body, marks a POST, so an empty body is still posted.
    return start(url, std::move(body), content_type, true);
}

// The status, body and time must be filled in before this call, because the trace reads them here.
// An empty error means success and is traced as null.
void HttpClient::finish(HttpRequest& r, const std::string& error) {
    r.error_ = error;
    r.done_ = true;
    trace(world(), "http",
          {{"url", r.url_},
           {"status", std::int64_t(r.status_)},
           {"bytes", std::int64_t(r.body_.size())},
           {"ms", r.ms_},
           {"error", error.empty() ? TraceValue(nullptr) : TraceValue(error)}});
}

}  // namespace fh
