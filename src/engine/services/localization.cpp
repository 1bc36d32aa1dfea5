/*
 * Loads string tables from JSON, tracks which one is current and looks texts up by key. The
 * constructor loads the tables, settles the fallback and then applies the saved choice, in that
 * order, because the current and fallback languages are pointers into the table vector. Lookups
 * try the current table, then the fallback. A switch moves the current pointer, raises the
 * revision and then relabels the subscribed labels.
 */
#include "engine/services/localization.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

nlohmann::json read_json(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser knows just the position in the text, so the error is thrown again with the
        // file's name in front.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + where + ": " + what);
}

}  // namespace

// Checks the shape before reading from it and throws at the first problem, so a single entry that
// is not a text rejects the whole table.
StringTable Localization::load_table(const std::filesystem::path& file, std::string code) {
    const nlohmann::json doc = read_json(file);
    StringTable table;
    table.code = std::move(code);
    if (!doc.is_object()) fail(file, "top level", "expected an object with \"name\" and \"strings\"");
    if (!doc.contains("name") || !doc["name"].is_string()) fail(file, "name", "expected the language's own name");
    table.name = doc["name"].get<std::string>();
    if (!doc.contains("strings") || !doc["strings"].is_object()) fail(file, "strings", "expected an object of texts");
    for (const auto& [key, value] : doc["strings"].items()) {
        if (!value.is_string()) fail(file, "strings/" + key, "expected a text");
        table.strings.emplace(key, value.get<std::string>());
    }
    return table;
}

// Tables keep the order of the list, which is what the 1-based language numbers count. An
// exception from load_table() passes through, so the caller gets all the listed tables or none.
std::vector<StringTable> Localization::load_tables(const std::filesystem::path& data_root) {
    const std::filesystem::path dir = data_root / folder;
    const std::filesystem::path list = dir / "languages.json";
    const nlohmann::json doc = read_json(list);
    if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array())
        fail(list, "languages", "expected a list of language codes");
    std::vector<StringTable> tables;
    for (std::size_t i = 0; i < doc["languages"].size(); ++i) {
        const nlohmann::json& code = doc["languages"][i];
        const std::string where = "languages[" + std::to_string(i) + "]";
        if (!code.is_string()) fail(list, where, "expected a language code");
        const std::string c = code.get<std::string>();
        // Codes become file names: keep them to plain letters, digits and dashes.
        const bool plain = !c.empty() && std::all_of(c.begin(), c.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
        });
        if (!plain) fail(list, where, "\"" + c + "\" is not a language code");
        tables.push_back(load_table(dir / (c + ".json"), c));
    }
    if (tables.empty()) fail(list, "languages", "lists no language");
    return tables;
}

Localization::Localization(World& world) : WorldSystem(world) {
    try {
        // The assignment happens when the whole list has loaded; after an exception tables_ is
        // still empty and the steps below supply a table.
        tables_ = load_tables(world.system<Assets>().root());
    } catch (const std::exception& e) {
        log_line(e.what());
    }
    // From here on pointers into tables_ are kept, so the vector must not grow or be reordered
    // later. The one push_back below comes before the pointer to its element is taken. Without an
    // "en" table the first in the list becomes the fallback.
    fallback_ = find_table(fallback_language);
    if (!fallback_) {
        if (tables_.empty()) tables_.push_back({std::string(fallback_language), "English", {}});
        fallback_ = &tables_.front();
    }
    current_ = fallback_;
    const std::string saved = world.system<PrefStore>().get_string(pref_key);
    // A saved code that no longer has a table leaves the fallback language current.
    if (const StringTable* t = find_table(saved)) current_ = t;
}

const StringTable* Localization::find_table(std::string_view code) const {
    for (const StringTable& t : tables_)
        if (t.code == code) return &t;
    return nullptr;
}

// Pointer subtraction gives the 0-based place in tables_; it holds because current_ points into
// that vector.
int Localization::language_index() const { return static_cast<int>(current_ - tables_.data()) + 1; }

bool Localization::set_language(std::string_view code, bool remember) {
    const StringTable* t = find_table(code);
    if (!t) {
        log_line("no string table for the language \"" + std::string(code) + "\"");
        return false;
    }
    // Saving comes before the early return, so choosing the language already shown still records
    // it as the player's choice.
    if (remember) world().system<PrefStore>().set_string(pref_key, t->code);
    if (t == current_) return true;
    // The pointer and the revision change before the labels are told, so relabel() already sees
    // the new language and the new number.
    current_ = t;
    ++revision_;
    // A label may leave the list while relabelling (its text hides it): walk a copy.
    const std::vector<LocalizedLabel*> live = labels_;
    for (LocalizedLabel* label : live) label->relabel();
    return true;
}

bool Localization::set_language_index(int one_based) {
    if (one_based < 1 || one_based > static_cast<int>(tables_.size())) {
        log_line("no language number " + std::to_string(one_based));
        return false;
    }
    // Goes through the default `remember`, so a choice by number is saved as its code, not its
    // position.
    return set_language(tables_[static_cast<std::size_t>(one_based - 1)].code);
}

// The view points into a table or, for a missing key, at the caller's own key, so in that case it
// lasts no longer than the key does.
std::string_view Localization::text(std::string_view key) {
    if (auto it = current_->strings.find(key); it != current_->strings.end()) return it->second;
    if (auto it = fallback_->strings.find(key); it != fallback_->strings.end()) return it->second;
    // insert() reports true just for a key not seen before, which limits the log to one line per
    // key.
    if (reported_.insert(std::string(key)).second) log_line("no text for the key \"" + std::string(key) + "\"");
    return key;
}

bool Localization::has(std::string_view key) const {
    return current_->strings.count(key) || fallback_->strings.count(key);
}

std::string Localization::format(std::string_view key, std::initializer_list<std::string_view> args) {
    return substitute(key, args);
}

std::string Localization::format(std::string_view key, std::span<const std::string> args) {
    return substitute(key, args);
}

// Shared by both format() overloads. Placeholders have a single digit, "{0}" to "{9}"; one without
// a matching argument is copied as written. With the arguments "3" and "5", "{0}/{1}" becomes
// "3/5"; with "3" alone it becomes "3/{1}". Inserted text is not scanned again, so braces inside
// an argument stay as they are.
template <class Args>
std::string Localization::substitute(std::string_view key, const Args& args) {
    const std::string_view pattern = text(key);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += *(args.begin() + n);
                // Two steps here and one from the loop pass over the three characters of the
                // placeholder.
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

void Localization::subscribe(LocalizedLabel& label) {
    // A label that subscribes twice is kept once, so a switch relabels it once and one
    // unsubscribe() removes it.
    if (std::find(labels_.begin(), labels_.end(), &label) == labels_.end()) labels_.push_back(&label);
}

void Localization::unsubscribe(LocalizedLabel& label) {
    // The last label takes the place of the one leaving, which avoids shifting the rest but does
    // not keep their order.
    auto it = std::find(labels_.begin(), labels_.end(), &label);
    if (it == labels_.end()) return;
    *it = labels_.back();
    labels_.pop_back();
}

}  // namespace fh
