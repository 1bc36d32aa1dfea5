/*
 * fetch() starts one HTTP request and on_late_update() polls it until it is done. The document
 * replaces values_ as a whole, and only after the size, depth and parse checks, so get_bool()
 * keeps reading the last good one until then. Subscribers are called last, when the new values and
 * the count are in place.
 */
#include "engine/services/remote_config.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/http_client.h"
#include "engine/services/json_limits.h"
#include "engine/services/settings.h"

namespace fh {

RemoteConfig::RemoteConfig(World& world) : WorldSystem(world) {
    if (const Settings* s = world.find_system<Settings>()) url_ = s->get_string("remote_config.url");
}

RemoteConfig::~RemoteConfig() = default;

int RemoteConfig::subscribe(Callback on_fetch_completed) {
    subscribers_.emplace_back(next_id_, std::move(on_fetch_completed));
    return next_id_++;
}

void RemoteConfig::unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void RemoteConfig::fetch() {
    if (request_ || url_.empty()) return;
    request_ = world().system<HttpClient>().get(url_);
}

bool RemoteConfig::get_bool(const std::string& key, bool fallback) const {
    // No conversion is made: a 1 or a "true" in quotes gives the fallback.
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

void RemoteConfig::on_late_update() {
    if (!request_ || !request_->done()) return;
    // The member is emptied before anything else, so fetching() is false on every path below and a
    // subscriber may call fetch() again.
    const auto request = std::move(request_);
    request_.reset();
    if (!request->ok()) {
        log_line("remote configuration not fetched: " + request->error());
        return;
    }
    // The configuration is a handful of flags: a document far larger or deeper than that is
    // refused before a parse would build it.
    if (request->body().size() > max_document_bytes || !json_nesting_within(request->body(), max_document_depth)) {
        log_line("remote configuration not read: " + request->url() + " is larger or deeper than a configuration");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(request->body(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log_line("remote configuration not read: " + request->url() + " is not a JSON object");
        return;
    }
    values_ = std::move(doc);
    ++completed_;
    // A subscriber may unsubscribe while it is told.
    const auto told = subscribers_;
    // Going through the copy, a subscriber removed by an earlier one still gets this call.
    for (const auto& [id, callback] : told) callback();
}

}  // namespace fh
