#pragma once
// The run's settings: data/settings.json (ads ids, the account table, store prefix, links,
// remote-config and analytics addresses), with `--set KEY=VALUE` overrides for one run. Keys
// are dotted paths into the file ("promo.base_url"); only keys the file declares may be
// overridden, so a typo fails at start-up instead of silently changing nothing.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/world_system.h"

namespace fh {

class Settings : public WorldSystem {
public:
    // Empty settings: every read gives its fallback (tests that need none).
    explicit Settings(World& world);
    // Throws std::runtime_error naming the file and the place when it does not parse.
    Settings(World& world, const std::filesystem::path& file);

    // Parses the text of a settings file; `origin` names it in errors.
    void load_text(std::string_view text, const std::string& origin);
    // "KEY=VALUE": the value is read as the kind the key already has (number, true/false,
    // text). Throws std::runtime_error naming the key when it is unknown or the value does
    // not fit.
    void override_with(std::string_view assignment);
    // The same, for code that knows the key and value apart (tests).
    void set(std::string_view key, std::string_view value);

    bool has(std::string_view key) const { return find(key) != nullptr; }
    std::string get_string(std::string_view key, const std::string& fallback = "") const;
    double get_number(std::string_view key, double fallback = 0) const;
    bool get_bool(std::string_view key, bool fallback = false) const;
    // The raw value (objects and arrays: the account table); null when missing.
    const nlohmann::json* find(std::string_view key) const;

private:
    nlohmann::json root_ = nlohmann::json::object();
    std::string origin_ = "settings";
};

}  // namespace fh
