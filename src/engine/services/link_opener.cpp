/*
 * Checks a link's length, scheme, characters and host, and passes on only one that meets them all.
 * An accepted link is recorded and traced first, then handed to the browser callback if one is
 * set. A refusal or a failed callback is logged and returns false.
 */
#include "engine/services/link_opener.h"


#include <cctype>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fh {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// RFC 3986's unreserved and reserved characters, and '%' for escapes.
bool url_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// The prefix must be given in lower case, since only the characters of s are lowered.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// host[:port] after any user part; the host may be a name or a bracketed IPv6 address.
bool valid_authority(std::string_view authority) {
    // Cuts at the last '@', so "user@host:80" is judged as "host:80".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        // Refuses a bracket that is never closed, and the empty "[]".
        if (close == std::string_view::npos || close == 1) return false;
        port = host.substr(close + 1);
        // The brackets stay on the host, so "[::1]:80" splits into "[::1]" and "80"; the check on
        // stray brackets below relies on that first character.
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':') return false;
        if (!port.empty()) port.remove_prefix(1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty() || port.size() > 5) return false;
    // An empty port passes, as in "host:". A second colon lands in the port and fails here, as in
    // "a:1:2".
    for (char c : port)
        if (c < '0' || c > '9') return false;
    if (host.front() != '[' && host.find_first_of("@:[]") != std::string_view::npos) return false;
    return true;
}

}  // namespace

bool is_web_link(std::string_view url) {
    if (url.size() > 2048) return false;
    std::size_t skip = 0;
    if (starts_with_nocase(url, "https://")) skip = 8;
    else if (starts_with_nocase(url, "http://")) skip = 7;
    else return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!url_char(url[i])) return false;
        // Both hex digits must lie inside the text, so an address ending in "%4" is refused.
        if (url[i] == '%' && (i + 2 >= url.size() || !is_hex(url[i + 1]) || !is_hex(url[i + 2]))) return false;
    }
    const std::string_view rest = url.substr(skip);
    // The host part ends at the first '/', '?' or '#', or at the end of the text when there is
    // none.
    return valid_authority(rest.substr(0, rest.find_first_of("/?#")));
}

bool LinkOpener::open(std::string_view url) {
    if (!is_web_link(url)) {
        // Only the first 200 characters are logged, as a refused link can be any length.
        log_line("link refused: not an http or https address: " + std::string(url.substr(0, 200)));
        return false;
    }
    last_opened_ = std::string(url);
    trace(world(), "link_opened", {{"url", last_opened_}});
    // With no browser set, recording the link counts as success.
    if (!browser_) return true;
    if (std::string why; !browser_(last_opened_, why)) {
        log_line("the browser could not be opened: " + why);
        return false;
    }
    return true;
}

}  // namespace fh
