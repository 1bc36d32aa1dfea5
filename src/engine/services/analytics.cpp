/*
 * Stamps each event with a time and an id, appends it to the local file as one JSON line, traces
 * it, and queues it when a collector is set and consent is not refused. The late update then works
 * through that queue, with one post in flight at a time. The queue's front in_flight_count_
 * entries belong to the running post, so send() may drop only behind them and end_post() may erase
 * exactly that many.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/http_client.h"
#include "engine/services/settings.h"

namespace fh {
namespace {

// Flooring to whole days leaves the time of day as the remainder: 90061 seconds past the epoch
// split into one day and 01:01:01.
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

// The start time in clock ticks prefixes every event id, so a counter that begins at 1 again in
// each run does not repeat earlier ids.
Analytics::Analytics(World& world) : WorldSystem(world) {
    session_ = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
}

Analytics::Analytics(World& world, const std::filesystem::path& log_file) : Analytics(world) {
    path_ = log_file;
    std::error_code ec;
    // A failure here is ignored because open_file() then fails too and logs the reason.
    std::filesystem::create_directories(log_file.parent_path(), ec);
    open_file();
    if (const Settings* s = world.find_system<Settings>()) set_collector(s->get_string("analytics.collector_url"));
}

Analytics::~Analytics() {
    if (fd_ >= 0) ::close(fd_);
    if (lost_ > 0) log_line("analytics: " + std::to_string(lost_) + " events of this session could not be written");
}

// Leaves fd_ at -1 on failure. Only append() reopens, and only from an open file, so a refused
// file is not tried again in this run and each event counts as lost.
void Analytics::open_file() {
    // Never follow a link, and never wait on a FIFO nobody reads: either is refused at once.
    fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    // A FIFO or a device can still open without an error, so the type is checked on the descriptor
    // itself. EINVAL then selects the "not a plain file" message.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        errno = EINVAL;
    }
    if (fd_ < 0) {
        log_line("analytics: cannot write " + path_.string() + " (" +
                 (errno == ELOOP || errno == ENXIO || errno == EINVAL ? std::string("not a plain file")
                                                                      : std::string(std::strerror(errno))) +
                 "); events are not kept on this machine");
        return;
    }
    file_bytes_ = static_cast<std::uintmax_t>(st.st_size);
    // A line cut short (a crash while writing) is closed, so the next event starts its own.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n') append("");
}

// Writes one line, rotating first if it would pass the limit. An empty line only ends a broken one
// and is not an event.
void Analytics::append(const std::string& line) {
    if (path_.empty()) return;
    // An empty file is not rotated, so a single line longer than the limit is still written.
    if (fd_ >= 0 && file_bytes_ + line.size() + 1 > rotate_bytes && file_bytes_ > 0) {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        std::filesystem::path older = path_;
        older += ".1";
        // The rename replaces the previous older file. If it fails, open_file() reopens the same
        // file and writing goes on there.
        std::filesystem::rename(path_, older, ec);
        open_file();
    }
    // A line a full disk cut short is closed before the next one.
    const std::string text = (mend_line_ && !line.empty() ? "\n" : "") + line + '\n';
    std::size_t done = 0;
    while (fd_ >= 0 && done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    file_bytes_ += done;
    // If 30 of 50 bytes were written, the file ends mid-line and the next event must start with a
    // newline. If none were, the end has not moved and the flag keeps its value, except when the
    // closing newline itself failed.
    if (done > 0 || text.size() == 1) mend_line_ = done < text.size();
    if (done == text.size() || line.empty()) return;
    if (lost_++ == 0) log_line("analytics: an event could not be written to " + path_.string() + "; lost events are counted");
}

void Analytics::set_collector(std::string url, AnalyticsPosting posting) {
    // Waiting events stay queued and go to whichever address is set when their post starts.
    collector_ = std::move(url);
    posting_ = posting;
}

void Analytics::send(const std::string& name, const AnalyticsFields& fields) {
    nlohmann::json f = nlohmann::json::object();
    for (const auto& [k, v] : fields) f[k] = v;
    nlohmann::json event = {{"time", utc_stamp()},
                            {"id", session_ + "-" + std::to_string(next_id_++)},
                            {"name", name},
                            {"fields", f}};
    // Without a collector there is nothing to hold back, so the line carries no mark.
    const bool refused = !collector_.empty() && consent() == DataConsent::Refused;
    if (refused) event["kept_back"] = true;
    append(event.dump());
    trace(world(), "analytics", {{"name", name}, {"fields", f.dump()}});
    if (collector_.empty() || refused) return;
    event.erase("kept_back");
    queue_.push_back(event.dump());
    // Events on the wire stay at the front until their post ends, so they are never dropped
    // while posted and never posted twice.
    while (queue_.size() > std::max(posting_.max_queue, in_flight_count_ + 1)) {
        // With a limit of 500 and 20 events in flight, the 501st event removes the one at index
        // 20. The in_flight_count_ + 1 bound keeps the newest event even when the limit is smaller
        // than the batch.
        queue_.erase(queue_.begin() + std::ptrdiff_t(in_flight_count_));
        if (dropped_++ == 0) log_line("analytics: the queue is full; the oldest events are dropped");
    }
}

void Analytics::on_late_update() {
    if (collector_.empty()) return;
    if (in_flight_) {
        // A finished post ends this update, so the next one starts in a later frame at the
        // earliest.
        if (in_flight_->done()) end_post();
        return;
    }
    if (queue_.empty()) return;
    const DataConsent answer = consent();
    if (answer == DataConsent::Unanswered) return;
    if (answer == DataConsent::Refused) {
        // Waiting for an answer that came as no: the queue never leaves the machine.
        nlohmann::json ids = nlohmann::json::array();
        // These events were written to the file before the refusal, without the mark, so one extra
        // line names them by id.
        for (const std::string& e : queue_) ids.push_back(nlohmann::json::parse(e, nullptr, false).value("id", ""));
        append(nlohmann::json{{"time", utc_stamp()}, {"kept_back", ids}}.dump());
        queue_.clear();
        return;
    }
    const double now = world().time().real;
    if (now < next_attempt_) return;
    // With the default settings, 20 queued events go at once, while 5 wait until 10 seconds after
    // the last post started.
    if (queue_.size() < posting_.batch_size && now - last_post_ < posting_.interval_seconds) return;
    start_post();
}

void Analytics::start_post() {
    in_flight_count_ = std::min(queue_.size(), posting_.batch_size);
    std::string body = "[";
    // Queue entries are already JSON text, so joining them with commas inside brackets gives a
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
        // New events join at the back and drops happen behind the batch, so the front is still
        // exactly what was posted. After a failure it stays there and is sent again with the same
        // ids.
        queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(in_flight_count_));
        posted_ += in_flight_count_;
        failures_ = 0;
        next_attempt_ = 0;
    } else {
        ++failures_;
        // Failures in a row wait 1, 2, 4 and so on up to 256 seconds, then 300 from the tenth. A
        // partial batch must also wait out the posting interval.
        const double wait = std::min<double>(posting_.max_backoff_seconds, std::pow(2.0, failures_ - 1));
        next_attempt_ = world().time().real + wait;
    }
    in_flight_count_ = 0;
}

}  // namespace fh
