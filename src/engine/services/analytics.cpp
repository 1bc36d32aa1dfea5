/*
 * Turns each event into one JSON line that goes to the log file, the trace and, when a collector
 * is set, a queue. on_late_update drives the posting as a small state machine: start_post sends
 * the front of the queue, later frames wait for the request, and end_post removes the batch or
 * schedules a retry. At most one post is under way, and in_flight_count_ marks how many events at
 * the front belong to it.
 */
#include "engine/services/analytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/http_client.h"
#include "engine/services/settings.h"

namespace fh {
namespace {

// Cuts the clock to whole seconds, then splits it into a date and the time since midnight, giving
// text such as 2024-03-05T07:08:09Z.
std::string utc_stamp() {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()));
    return text;
}

}  // namespace

// The start time in clock ticks prefixes every event id, so the counter can restart at 1 in each
// run without repeating earlier ids.
Analytics::Analytics(World& world) : WorldSystem(world) {
    session_ = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
}

Analytics::Analytics(World& world, const std::filesystem::path& log_file) : Analytics(world) {
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as
    // the failed open below. Posting still works without the file.
    std::filesystem::create_directories(log_file.parent_path(), ec);
    file_.open(log_file, std::ios::app | std::ios::binary);
    if (!file_) log_line("analytics: cannot write " + log_file.string());
    if (const Settings* s = world.find_system<Settings>()) set_collector(s->get_string("analytics.collector_url"));
}

Analytics::~Analytics() = default;

void Analytics::set_collector(std::string url, AnalyticsPosting posting) {
    collector_ = std::move(url);
    posting_ = posting;
}

void Analytics::send(const std::string& name, const AnalyticsFields& fields) {
    nlohmann::json f = nlohmann::json::object();
    for (const auto& [k, v] : fields) f[k] = v;
    const nlohmann::json event = {{"time", utc_stamp()},
                                  {"id", session_ + "-" + std::to_string(next_id_++)},
                                  {"name", name},
                                  {"fields", f}};
    const std::string line = event.dump();
    if (file_) {
        file_ << line << '\n';
        // Flushed per event, so a crash later in the run does not lose lines held in the stream's
        // buffer.
        file_.flush();
    }
    trace(world(), "analytics", {{"name", name}, {"fields", f.dump()}});
    if (collector_.empty()) return;
    queue_.push_back(line);
    // Events on the wire stay at the front until their post ends, so they are never dropped
    // while posted and never posted twice.
    while (queue_.size() > std::max(posting_.max_queue, in_flight_count_ + 1)) {
        // Removes the oldest event that is not being posted. With a limit of 500 and 20 on the
        // wire, the 501st event pushes out the 21st. If the limit were 10, the bound would be 21,
        // so the newest event still stays.
        queue_.erase(queue_.begin() + std::ptrdiff_t(in_flight_count_));
        if (dropped_++ == 0) log_line("analytics: the queue is full; the oldest events are dropped");
    }
}

void Analytics::on_late_update() {
    if (collector_.empty()) return;
    if (in_flight_) {
        if (in_flight_->done()) end_post();
        return;
    }
    const double now = world().time().real;
    if (queue_.empty() || now < next_attempt_) return;
    // A full batch goes at once; a smaller one waits until the interval since the last post began
    // has passed.
    if (queue_.size() < posting_.batch_size && now - last_post_ < posting_.interval_seconds) return;
    start_post();
}

void Analytics::start_post() {
    in_flight_count_ = std::min(queue_.size(), posting_.batch_size);
    std::string body = "[";
    // The queued events are already JSON text, so joining them with commas inside brackets makes a
    // valid array.
    for (std::size_t i = 0; i < in_flight_count_; ++i) body += (i ? "," : "") + queue_[i];
    body += "]";
    in_flight_ = world().system<HttpClient>().post(collector_, std::move(body), "application/json");
    last_post_ = world().time().real;
}

void Analytics::end_post() {
    const bool ok = in_flight_->ok();
    in_flight_.reset();
    if (ok) {
        // Events sent during the post were added behind the batch, so erasing this count from the
        // front removes exactly what was posted.
        queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(in_flight_count_));
        posted_ += in_flight_count_;
        failures_ = 0;
        next_attempt_ = 0;
    } else {
        ++failures_;
        // Waits 1, 2, 4, 8 seconds and so on after successive failures; the tenth would be 512 and
        // is held to 300 by default. The batch stays queued.
        const double wait = std::min<double>(posting_.max_backoff_seconds, std::pow(2.0, failures_ - 1));
        next_attempt_ = world().time().real + wait;
    }
    in_flight_count_ = 0;
}

}  // namespace fh
