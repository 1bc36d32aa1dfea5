/*
 * Checks string tables and text lookup, first on the packaged data and then on small tables that
 * the tests write themselves. languages.json lists the languages in order, and one file per
 * language holds its texts. The chosen language is kept in the preference store, so a later world
 * over the same folder starts with it. A lookup tries the chosen language, then English, then
 * gives back the key. Broken tables make a direct load throw, while a running world logs the error
 * and goes on.
 */
#include "engine/services/localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/services/pref_store.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

TEST(PackagedStringTables, EveryLanguageHasEveryKeyTheEnglishTableHas) {
    const std::vector<StringTable> tables = Localization::load_tables(Assets::default_root());
    ASSERT_GE(tables.size(), 4u);
    const StringTable* english = nullptr;
    for (const StringTable& t : tables)
        if (t.code == "en") english = &t;
    ASSERT_TRUE(english);
    // The two inner loops compare in both directions, so together they demand the same set of
    // keys. English is compared with itself too, which is how its own empty texts are found.
    for (const StringTable& t : tables) {
        for (const auto& [key, value] : english->strings)
            EXPECT_TRUE(t.strings.count(key)) << "locales/" << t.code << ".json has no \"" << key << "\"";
        for (const auto& [key, value] : t.strings) {
            EXPECT_TRUE(english->strings.count(key)) << "locales/" << t.code << ".json: \"" << key << "\" is not in en.json";
            EXPECT_FALSE(value.empty()) << "locales/" << t.code << ".json: \"" << key << "\" is empty";
        }
    }
}

// Gives each test a data folder with two languages. The German table leaves out "only_en" on
// purpose, so that the fallback to English can be seen.
class LocaleData : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fh_locale_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "locales");
        write("locales/languages.json", R"({"languages": ["en", "de"]})");
        write("locales/en.json", R"({"name": "English", "strings": {"hello": "Hello", "only_en": "Only here",
                                     "count": "{0} of {1}"}})");
        write("locales/de.json", R"({"name": "Deutsch", "strings": {"hello": "Hallo", "count": "{0} von {1}"}})");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next read; the folder must already exist.
    void write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }

    // A runtime over the test's data and a store file that outlives it.
    std::unique_ptr<World> runtime() {
        auto w = std::make_unique<World>();
        // The assets and the store get their paths before a test asks for Localization, which is
        // made on first use and works from these two.
        w->add_system<Assets>(dir);
        w->add_system<PrefStore>(dir / "prefs.db");
        return w;
    }

    fs::path dir;
};

TEST_F(LocaleData, SwitchingChangesTextsAndTheChoiceOutlivesTheRun) {
    {
        // The inner block closes this world, and with it the store, before the second one opens
        // the same file.
        auto w = runtime();
        Localization& loc = w->system<Localization>();
        EXPECT_EQ(loc.language(), "en");
        EXPECT_EQ(loc.text("hello"), "Hello");
        const auto before = loc.revision();
        EXPECT_TRUE(loc.set_language("de"));
        EXPECT_GT(loc.revision(), before);
        EXPECT_EQ(loc.text("hello"), "Hallo");
        // Indexes count from 1 in the order of languages.json, so "en" is 1 and "de" is 2.
        EXPECT_EQ(loc.language_index(), 2);
        w->step(1 / 60.f);  // the store commits at the end of the frame
    }
    auto w = runtime();
    // This world was never told a language, so the German text can come only from the stored
    // choice.
    EXPECT_EQ(w->system<Localization>().text("hello"), "Hallo");
    EXPECT_EQ(w->system<PrefStore>().get_string("locale"), "de");
}

TEST_F(LocaleData, MissingTextsFallBackToEnglishThenToTheKeyWithOneLogLine) {
    auto w = runtime();
    Localization& loc = w->system<Localization>();
    ASSERT_TRUE(loc.set_language_index(2));
    EXPECT_EQ(loc.text("only_en"), "Only here");
    LogCapture log;
    EXPECT_EQ(loc.text("no_such_key"), "no_such_key");
    EXPECT_EQ(loc.text("no_such_key"), "no_such_key");
    // The whole log is compared after two lookups of the same key, so a second line would fail.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"no text for the key \"no_such_key\""});
    EXPECT_EQ(loc.format("count", {"3", "7"}), "3 von 7");
}

TEST_F(LocaleData, AnUnknownLanguageChangesNothing) {
    auto w = runtime();
    Localization& loc = w->system<Localization>();
    LogCapture log;
    EXPECT_FALSE(loc.set_language("xx"));
    // With two languages the valid indexes are 1 and 2; 3 and 0 lie just outside on either side.
    EXPECT_FALSE(loc.set_language_index(3));
    EXPECT_FALSE(loc.set_language_index(0));
    EXPECT_EQ(loc.language(), "en");
    // A refused choice is not saved, and neither is the default language.
    EXPECT_FALSE(w->system<PrefStore>().has_key("locale"));
    EXPECT_TRUE(log.contains("no string table for the language \"xx\""));
}

TEST_F(LocaleData, BrokenTablesAreNamedByFileAndPlace) {
    struct Case {
        const char* languages;
        const char* de;
        const char* expect;
    } cases[] = {
        {R"({"languages": ["en", "../de"]})", nullptr, "languages.json: languages[1]: \"../de\" is not a language code"},
        {R"({"languages": ["en", "de"]})", R"({"name": "Deutsch", "strings": {"hello": 3}})", "de.json: strings/hello: expected a text"},
        {R"({"languages": ["en", "de"]})", R"({"name": "Deutsch", "strings": {)", "de.json: "},
        {R"({"languages": ["en", "fr"]})", nullptr, "fr.json: cannot be read"},
    };
    for (const Case& c : cases) {
        write("locales/languages.json", c.languages);
        // A null table leaves de.json as it was, which does no harm: those cases fail on the
        // language list or on the absent fr.json.
        if (c.de) write("locales/de.json", c.de);
        try {
            Localization::load_tables(dir);
            ADD_FAILURE() << c.expect;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
    // The game still starts: the error is logged and keys read as themselves.
    LogCapture log;
    // The last case's files are still in place, with "fr" listed but no fr.json. One bad table
    // costs all the texts, so even "hello" from the intact English file reads as its key.
    auto w = runtime();
    EXPECT_EQ(w->system<Localization>().text("hello"), "hello");
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
}  // namespace fh
