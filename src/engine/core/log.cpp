/*
 * Sends each line through a linked list of sinks, newest first, and then to stderr unless echo is
 * off or a capture is active. The list head and the capture count are shared by the whole process
 * and have no locking.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace fh {
namespace {
LogSink* top_sink = nullptr;
bool echo_stderr = true;
int active_captures = 0;
}  // namespace

// Remembers the former head before taking its place, which links the list without any allocation
// of nodes.
LogSink::LogSink(std::function<void(std::string_view)> on_line)
    : on_line_(std::move(on_line)), previous_(top_sink) {
    top_sink = this;
}

LogSink::~LogSink() {
    // Sinks are scoped, so they unwind in reverse order of installation.
    top_sink = previous_;
}

void log_line(std::string_view text) {
    for (LogSink* s = top_sink; s; s = s->previous_) s->on_line_(text);
    if (echo_stderr && active_captures == 0) {
        // A string_view need not end in a null character, so the length is given explicitly.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

// The sink is declared after lines_, so it is destroyed first and never writes to a dead vector.
LogCapture::LogCapture()
    : sink_([this](std::string_view line) { lines_.emplace_back(line); }) {
    ++active_captures;
}

LogCapture::~LogCapture() { --active_captures; }

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

void set_log_to_stderr(bool on) { echo_stderr = on; }

}  // namespace fh
