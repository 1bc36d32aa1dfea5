#pragma once
// Opens store, rating and privacy links in the system browser, through the browser opener the
// windowed game hands in (SDL's, never a shell), and only when the link is a plain http or
// https address. Headless runs (and the windowed game until it hands one in) record
// `link_opened` in the trace instead of opening anything.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"

namespace fh {

// An absolute http:// or https:// address with a host, made only of the characters an
// address may hold (no spaces, control bytes, quotes or bytes over 127), with well-formed
// %-escapes, at most 2048 characters long.
bool is_web_link(std::string_view url);

class LinkOpener : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // False, with a log line, when the link is refused or the browser could not be asked.
    bool open(std::string_view url);

    // Asks the system to show a checked link; false with the reason in the string when it
    // could not.
    using Browser = std::function<bool(const std::string& url, std::string& why)>;
    void use_system_browser(Browser browser) { browser_ = std::move(browser); }
    const std::string& last_opened() const { return last_opened_; }

private:
    Browser browser_;
    std::string last_opened_;
};

}  // namespace fh
