#pragma once
// Custom analytics events (a name and integer fields). Each event is appended once to
// analytics.jsonl in the profile folder (time, id, name, fields) and traced as `analytics`.
// With a collector address, events also queue for posting in batches of JSON; a failed post
// is retried with a doubling back-off, the queue is bounded (the oldest events give way), and
// posting rides on the frame's HTTP polling, so a slow or dead collector never holds a frame.
// Every event has an id, so a collector that saw a batch before can drop it.
//
// The local file is the player's own record and kept within bounds: it is rotated to
// analytics.jsonl.1 once it reaches 1 MiB (one older file is kept), a damaged last line is
// closed before the next event, and it must be a plain file: a symlink, a FIFO or a device is
// refused (the events are then only traced). Events that could not be written (a full disk)
// are counted and said once in the log.
//
// Nothing is posted unless the player agreed to share data: while the question is open events
// wait in the queue, and once it is refused nothing is posted and each event's line in the
// file says "kept_back": true (a queue dropped on refusal is listed by id).
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <cstdint>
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

enum class DataConsent { Unanswered, Agreed, Refused };

class Analytics : public WorldSystem {
public:
    static constexpr std::uintmax_t rotate_bytes = 1 << 20;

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
    // Where the player's answer to the data question is read; unset: nothing is ever posted.
    void set_consent(std::function<DataConsent()> consent) { consent_ = std::move(consent); }
    // Events that should have reached the file and did not.
    std::size_t lost() const { return lost_; }
    std::size_t queued() const { return queue_.size(); }
    std::size_t posted() const { return posted_; }
    std::size_t dropped() const { return dropped_; }

    void on_late_update() override;

private:
    void start_post();
    void end_post();
    DataConsent consent() const { return consent_ ? consent_() : DataConsent::Refused; }
    void open_file();
    void append(const std::string& line);

    std::filesystem::path path_;
    int fd_ = -1;
    std::uintmax_t file_bytes_ = 0;
    std::size_t lost_ = 0;
    bool mend_line_ = false;
    std::function<DataConsent()> consent_;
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
