#pragma once
// Remote configuration: one JSON object fetched over HTTP from `remote_config.url`, read as
// typed values. Subscribers hear of each fetch that completed with a readable document; a
// fetch that fails or brings something unreadable completes for nobody, so the game keeps
// what it had (a log line says why).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world_system.h"

namespace fh {

class HttpRequest;

class RemoteConfig : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::services;
    explicit RemoteConfig(World& world);
    ~RemoteConfig() override;

    using Callback = std::function<void()>;
    int subscribe(Callback on_fetch_completed);
    void unsubscribe(int id);

    // Starts a fetch unless one is under way.
    void fetch();
    bool fetching() const { return request_ != nullptr; }
    int completed_fetches() const { return completed_; }

    bool get_bool(const std::string& key, bool fallback = false) const;

    void set_url(std::string url) { url_ = std::move(url); }

    void on_late_update() override;

    static constexpr std::size_t max_document_bytes = 64 * 1024;
    static constexpr int max_document_depth = 16;

private:
    std::string url_;
    std::shared_ptr<const HttpRequest> request_;
    nlohmann::json values_ = nlohmann::json::object();
    std::vector<std::pair<int, Callback>> subscribers_;
    int next_id_ = 1;
    int completed_ = 0;
};

}  // namespace fh
