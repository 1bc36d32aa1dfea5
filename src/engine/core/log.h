#pragma once
// The platform log: plain text lines without levels, as the game writes them. Lines go to
// stderr unless a sink is installed; tests capture them with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

void log_line(std::string_view text);

// Receives every line while installed; sinks stack, the newest sees lines first and the
// previous ones still see them too.
class LogSink {
public:
    explicit LogSink(std::function<void(std::string_view)> on_line);
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

private:
    friend void log_line(std::string_view);
    std::function<void(std::string_view)> on_line_;
    LogSink* previous_;
};

// Collects lines for assertions; while a capture is active nothing is echoed to stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    // Lines holding `text`.
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink sink_;
};

// Whether stderr receives lines when no capture is active (the runner silences it with --quiet).
void set_log_to_stderr(bool on);

}  // namespace fh
