// Checks over every scene and template the game ships: each label a player reads names a
// string-table key the tables have (with as many values as its text has places), and each
// sound source follows the saved volume. A new label written without a key, or a key missing
// from the tables, fails here with the file and the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/assets.h"
#include "engine/services/localization.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Directory iteration has no fixed order. Sorting makes failures come out in the same order on
// each run.
std::vector<fs::path> data_files() {
    const fs::path root = Assets::default_root();
    std::vector<fs::path> files;
    for (const char* dir : {"scenes", "templates"})
        for (const auto& e : fs::recursive_directory_iterator(root / dir))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Calls `visit(object, path)` for every object written in a file, children included.
void each_object(const json& node, const std::string& path, const std::function<void(const json&, const std::string&)>& visit) {
    // A list adds nothing to the path; its elements are walked under the name of the object that
    // holds them.
    if (node.is_array()) {
        for (const json& o : node) each_object(o, path, visit);
        return;
    }
    if (!node.is_object()) return;
    // Names build up on the way down: "Title" inside "Menu" is reported as "/Menu/Title". An
    // object without a name passes its parent's path on.
    const std::string here = node.contains("name") ? path + "/" + node["name"].get<std::string>() : path;
    // Only objects with a component list are visited, and component() relies on that when it reads
    // the list without a check.
    if (node.contains("components")) visit(node, here);
    if (node.contains("objects")) each_object(node["objects"], here, visit);
    if (node.contains("children")) each_object(node["children"], here, visit);
}

// The first component of the type, or null. The pointer leads into the parsed document and is good
// only while that document lives.
const json* component(const json& object, std::string_view type) {
    for (const json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Counts places of one digit, repeats included: "{0} of {1}" gives 2, "{0} {0}" also 2, and "{10}"
// gives 0.
int places_in(const std::string& s) {
    int n = 0;
    // Written as `i + 2 < size` because `size - 2` would wrap round for a text shorter than two
    // characters.
    for (std::size_t i = 0; i + 2 < s.size(); ++i)
        if (s[i] == '{' && std::isdigit(static_cast<unsigned char>(s[i + 1])) && s[i + 2] == '}') ++n;
    return n;
}

class ShippedLabelsAndSounds : public ::testing::Test {
protected:
    // The tables are loaded once for the whole suite and shared by its tests, which only read
    // them.
    static void SetUpTestSuite() { tables = Localization::load_tables(Assets::default_root()); }
    static inline std::vector<StringTable> tables;
};

TEST_F(ShippedLabelsAndSounds, EveryLabelAPlayerReadsHasAKeyEveryTableHas) {
    int labels = 0;
    for (const fs::path& file : data_files()) {
        const json doc = json::parse(std::ifstream(file));
        const std::string name = fs::relative(file, Assets::default_root()).string();
        each_object(doc, "", [&](const json& object, const std::string& path) {
            const json* t = component(object, "Text");
            // This leaves the visit of one object only; the walk goes on to its children and
            // siblings.
            if (!t || !t->contains("fields")) return;
            const json& f = (*t)["fields"];
            const std::string shown = f.value("text", "");
            const std::string key = f.value("key", "");
            // A text counts as words if it has a letter or a byte of 0x80 and above, as any
            // non-ASCII UTF-8 character has. "12/30" needs no key, "Play" does.
            const bool words = std::any_of(shown.begin(), shown.end(), [](char c) {
                return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
            });
            if (key.empty()) {
                EXPECT_FALSE(words) << name << ": " << path << " shows \"" << shown << "\" without a string key";
                return;
            }
            ++labels;
            for (const StringTable& table : tables) {
                auto it = table.strings.find(key);
                if (it == table.strings.end()) {
                    ADD_FAILURE() << name << ": " << path << ": locales/" << table.code << ".json has no \"" << key << "\"";
                    continue;
                }
                // Without an "args" field the label supplies no values, so its text must have no
                // places in any table. A text "{0} / {1}" needs exactly two.
                const int args = f.contains("args") ? static_cast<int>(f["args"].size()) : 0;
                EXPECT_EQ(places_in(it->second), args)
                    << name << ": " << path << ": \"" << key << "\" in " << table.code << " has another number of places";
            }
        });
    }
    // The checks above pass if the walk finds nothing, so a minimum count shows that labels were
    // really reached.
    EXPECT_GT(labels, 50);
}

TEST_F(ShippedLabelsAndSounds, EverySoundSourceFollowsTheSavedVolume) {
    int sources = 0;
    for (const fs::path& file : data_files()) {
        const json doc = json::parse(std::ifstream(file));
        const std::string name = fs::relative(file, Assets::default_root()).string();
        each_object(doc, "", [&](const json& object, const std::string& path) {
            // Only the presence of AudioPause on the same object is checked, not its fields.
            if (!component(object, "AudioSource")) return;
            ++sources;
            EXPECT_TRUE(component(object, "AudioPause")) << name << ": " << path << " has a sound source without AudioPause";
        });
    }
    EXPECT_GT(sources, 5);
}

}  // namespace
}  // namespace fh
