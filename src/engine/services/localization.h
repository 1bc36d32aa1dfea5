#pragma once
// The texts a player reads, one string table per language (data/locales/<code>.json, in the
// order of data/locales/languages.json). Labels in data name a key; code asks for a key. The
// chosen language is kept in the player's store under its own entry ("locale"), so it holds
// from one run to the next. Switching relabels every live label at once; a label that is not
// live picks the language up when it is next enabled.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

// One language's table: its own name for itself and its texts by key.
struct StringTable {
    std::string code;
    std::string name;
    std::map<std::string, std::string, std::less<>> strings;
};

// Something on screen that shows a key's text; it registers while live.
class LocalizedLabel {
public:
    virtual void relabel() = 0;

protected:
    ~LocalizedLabel() = default;
};

class Localization : public WorldSystem {
public:
    static constexpr std::string_view folder = "locales";
    static constexpr std::string_view pref_key = "locale";
    static constexpr std::string_view fallback_language = "en";

    // Reads the packaged tables; a broken one is logged with its file and place and left out.
    explicit Localization(World& world);

    // Reads data/locales/languages.json and every table it lists. Throws std::runtime_error
    // naming the file and the place on a missing or broken file.
    static std::vector<StringTable> load_tables(const std::filesystem::path& data_root);
    static StringTable load_table(const std::filesystem::path& file, std::string code);

    const std::vector<StringTable>& tables() const { return tables_; }
    const std::string& language() const { return current_->code; }
    // 1-based position of the current language in the list.
    int language_index() const;
    // False (and a log line) for a language without a table; nothing changes then. The
    // choice is saved unless `remember` is false (a command-line choice for one run).
    bool set_language(std::string_view code, bool remember = true);
    bool set_language_index(int one_based);

    // The current language's text; else the fallback language's; else the key itself, with
    // one log line per missing key so a forgotten entry is seen but never breaks the screen.
    std::string_view text(std::string_view key);
    bool has(std::string_view key) const;
    // text(key) with "{0}", "{1}"... replaced by the arguments in order.
    std::string format(std::string_view key, std::initializer_list<std::string_view> args);
    std::string format(std::string_view key, std::span<const std::string> args);

    // Bumped by every switch; a label compares it to know whether it is stale.
    std::uint64_t revision() const { return revision_; }

    void subscribe(LocalizedLabel& label);
    void unsubscribe(LocalizedLabel& label);

private:
    template <class Args>
    std::string substitute(std::string_view key, const Args& args);
    const StringTable* find_table(std::string_view code) const;

    std::vector<StringTable> tables_;
    const StringTable* current_ = nullptr;
    const StringTable* fallback_ = nullptr;
    std::vector<LocalizedLabel*> labels_;  // live ones; each leaves when it is disabled
    std::set<std::string, std::less<>> reported_;
    std::uint64_t revision_ = 1;
};

}  // namespace fh
