#pragma once
// Custom analytics events (a name and integer fields). Each event is appended once to
// analytics.jsonl in the profile folder (time, id, name, fields) and traced as `analytics`.
// With a collector address, events also queue for posting in batches of JSON; a failed post
// is retried with a doubling back-off, the queue is bounded (the oldest events give way), and
// posting rides on the frame's HTTP polling, so a slow or dead collector never holds a frame.
// Every event has an id, so a collector that saw a batch before can drop it.
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

class HttpRequest;

using AnalyticsFields = std::vector<std::pair<std::string, int>>;

struct AnalyticsPosting {
    std::size_t batch_size = 20;
    std::size_t max_queue = 500;
    float interval_seconds = 10;      // a partial batch waits at most this long
    float max_backoff_seconds = 300;  // the back-off doubles from 1 s up to this
};

class Analytics : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::services;
    // No file and no collector: events are only traced.
    explicit Analytics(World& world);
    // Events are appended to `log_file`; the collector comes from the settings
    // (analytics.collector_url) when the world has them.
    Analytics(World& world, const std::filesystem::path& log_file);
    ~Analytics() override;

    void send(const std::string& name, const AnalyticsFields& fields);

    // An empty address turns posting off.
    void set_collector(std::string url, AnalyticsPosting posting = {});
    std::size_t queued() const { return queue_.size(); }
    std::size_t posted() const { return posted_; }
    std::size_t dropped() const { return dropped_; }

    void on_late_update() override;

private:
    void start_post();
    void end_post();

    std::ofstream file_;
    std::string collector_;
    AnalyticsPosting posting_;
    std::string session_;
    std::uint64_t next_id_ = 1;
    std::deque<std::string> queue_;  // events as JSON objects, oldest first
    std::shared_ptr<const HttpRequest> in_flight_;
    std::size_t in_flight_count_ = 0;
    double next_attempt_ = 0;  // real time
    double last_post_ = 0;
    int failures_ = 0;
    std::size_t posted_ = 0, dropped_ = 0;
};

}  // namespace fh
