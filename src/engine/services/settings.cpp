/*
 * Holds the settings as one JSON tree that is looked up by dotted path. load_text() parses and
 * checks a whole document before it becomes the tree. Overrides go through set(), which finds the
 * existing value, keeps its kind and puts a number through the same range table as the file. The
 * typed getters share find() and give their fallback for a missing key or a value of another kind.
 */
#include "engine/services/settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "engine/core/portability.h"

namespace fh {
namespace {

// Every number the settings may hold, with the values that make sense for it. A number the
// table does not declare is refused, so a new one comes with its range.
struct NumberRange {
    std::string_view key;
    double min, max;
    bool whole = false;
};
constexpr NumberRange number_ranges[] = {
    {"http.connect_timeout_seconds", 0.05, 120},
    {"http.total_timeout_seconds", 0.05, 600},
    {"http.max_body_bytes", 1024, 64.0 * 1024 * 1024, true},
    {"ads.fill_rate", 0, 1},
    {"ads.load_seconds", 0, 60},
    {"ads.interstitial_seconds", 0, 120},
    {"ads.video_seconds", 0, 120},
};

// Twelve significant digits let a limit such as 67108864 print in full; the stream's default of
// six would give 6.71089e+07.
std::string shown(double v) {
    std::ostringstream out;
    out << std::setprecision(12) << v;
    return out.str();
}

// Empty when `value` may stand under `key`, else what is wrong with it.
std::string number_problem(std::string_view key, double value) {
    for (const NumberRange& r : number_ranges) {
        if (r.key != key) continue;
        // NaN fails both comparisons, so it is refused here too.
        if (!(value >= r.min && value <= r.max) || (r.whole && value != std::floor(value)))
            return "setting " + std::string(key) + ": " + (std::isnan(value) ? std::string("nan") : shown(value)) +
                   " is outside " + shown(r.min) + ".." + shown(r.max) + (r.whole ? " (a whole number)" : "");
        return "";
    }
    return "setting " + std::string(key) + ": a number with no declared range";
}

// Builds the dotted path on the way down: in {"ads": {"fill_rate": 2}} the number is reached as
// "ads.fill_rate", and 2 is outside 0..1, so it throws. Arrays are not entered, so numbers inside
// them need no declared range.
void check_numbers(const nlohmann::json& node, const std::string& path, const std::string& origin) {
    if (node.is_object()) {
        for (const auto& [k, v] : node.items()) check_numbers(v, path.empty() ? k : path + "." + k, origin);
    } else if (node.is_number()) {
        if (std::string why = number_problem(path, node.get<double>()); !why.empty())
            throw std::runtime_error(origin + ": " + why);
    }
}

}  // namespace

Settings::Settings(World& world) : WorldSystem(world) {}

Settings::Settings(World& world, const std::filesystem::path& file) : WorldSystem(world) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    load_text(text.str(), file.string());
}

void Settings::load_text(std::string_view text, const std::string& origin) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past any range
        throw std::runtime_error(origin + ": " + e.what());
    }
    if (!parsed.is_object()) throw std::runtime_error(origin + ": the settings must be one JSON object");
    // Runs on the local document, so a refused text throws before root_ and origin_ change.
    check_numbers(parsed, "", origin);
    root_ = std::move(parsed);
    origin_ = origin;
}

const nlohmann::json* Settings::find(std::string_view key) const {
    const nlohmann::json* node = &root_;
    while (!key.empty()) {
        // "promo.base_url" first looks up "promo" and leaves "base_url"; with no dot left, that is
        // looked up whole and the key becomes empty, which ends the loop. An empty key gives the
        // root itself. A name that contains a dot cannot be reached, since each dot steps one
        // level down.
        const std::size_t dot = key.find('.');
        const std::string part(key.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
    }
    return node;
}

void Settings::override_with(std::string_view assignment) {
    // Only the first '=' splits, so "links.page=a=b" gives the value "a=b". The value may be
    // empty, the key may not.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw std::runtime_error("--set " + std::string(assignment) + ": expected KEY=VALUE");
    set(assignment.substr(0, eq), assignment.substr(eq + 1));
}

void Settings::set(std::string_view key, std::string_view value) {
    // set() may change the tree, and the cast only takes off the const that find() puts on its
    // result. Nothing is inserted, so an unknown key ends in the throw below.
    auto* node = const_cast<nlohmann::json*>(find(key));
    const std::string where = "setting " + std::string(key);
    if (!node) throw std::runtime_error(where + ": no such setting in " + origin_);
    if (node->is_boolean()) {
        if (value != "true" && value != "false") throw std::runtime_error(where + ": expected true or false");
        *node = value == "true";
    } else if (node->is_number()) {
        double number = 0;
        const auto [end, ec] = from_chars_double(value.data(), value.data() + value.size(), number);
        // The whole text has to be used up: "30s" leaves the s over and is refused, as is an empty
        // value.
        if (ec != std::errc() || end != value.data() + value.size())
            throw std::runtime_error(where + ": expected a number, got \"" + std::string(value) + "\"");
        if (std::string why = number_problem(key, number); !why.empty()) throw std::runtime_error(why);
        *node = number;
    } else if (node->is_string()) {
        *node = std::string(value);
    } else {
        // Objects, arrays and null end here.
        throw std::runtime_error(where + ": a table, which --set cannot replace");
    }
}

std::string Settings::get_string(std::string_view key, const std::string& fallback) const {
    const nlohmann::json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

double Settings::get_number(std::string_view key, double fallback) const {
    const nlohmann::json* v = find(key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
    const nlohmann::json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace fh
