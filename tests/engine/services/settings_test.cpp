/*
 * Checks how settings are read by dotted key, overridden by KEY=VALUE text and refused with a
 * message, and how calendar dates are parsed. A Settings system takes JSON from text or from the
 * packaged file; an override then looks up the existing value and reads the new text as that kind,
 * so a load has to come first. Numbers are held to a declared range on both routes, and a refusal
 * is thrown as std::runtime_error.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/services/device.h"
#include "engine/services/settings.h"

namespace fh {
namespace {

// The kinds matter more than the values: a string, a number, a boolean and nested tables give the
// overrides one of each to meet.
constexpr const char* sample = R"({"promo": {"base_url": "", "accounts": {"a": {"tag": "A"}}},
                                  "ads": {"fill_rate": 1, "test_mode": false}})";

TEST(Settings, ReadsDottedKeysAndOverridesByTheKindTheyHave) {
    World world;
    auto& s = world.add_system<Settings>();
    s.load_text(sample, "settings.json");
    s.override_with("promo.base_url=http://127.0.0.1:8000/");
    s.override_with("ads.fill_rate=0.25");
    s.override_with("ads.test_mode=true");
    EXPECT_EQ(s.get_string("promo.base_url"), "http://127.0.0.1:8000/");
    EXPECT_DOUBLE_EQ(s.get_number("ads.fill_rate"), 0.25);
    EXPECT_TRUE(s.get_bool("ads.test_mode"));
    EXPECT_EQ(s.get_string("promo.accounts.a.tag"), "A");
    EXPECT_EQ(s.get_string("nothing.here", "fallback"), "fallback");
}

TEST(Settings, BadOverridesAndFilesSayWhatAndWhere) {
    World world;
    auto& s = world.add_system<Settings>();
    s.load_text(sample, "settings.json");
    // Each message is matched as a part of the thrown text, so the pairs give just the piece that
    // tells one cause from another. A mistyped key such as promo.base_ur is an error, not a new
    // setting.
    const std::pair<const char*, const char*> bad[] = {
        {"promo.base_ur=x", "setting promo.base_ur: no such setting in settings.json"},
        {"ads.fill_rate=lots", "expected a number"},
        {"ads.test_mode=yes", "expected true or false"},
        {"promo.accounts=x", "a table"},
        {"=x", "expected KEY=VALUE"},
        // Each number has its range; NaN, infinities and caps that would remove the cap are none.
        {"ads.fill_rate=nan", "setting ads.fill_rate: nan is outside 0..1"},
        {"ads.fill_rate=1.5", "1.5 is outside 0..1"},
        {"ads.fill_rate=inf", "inf is outside 0..1"},
    };
    for (auto [assignment, message] : bad) {
        try {
            s.override_with(assignment);
            ADD_FAILURE() << assignment << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    try {
        s.load_text("{\"ads\": [1,}", "data/settings.json");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("data/settings.json: "), std::string::npos);
        // The stray brace is the 12th character of the text, where a value was due after the
        // comma.
        EXPECT_NE(std::string(e.what()).find("line 1, column 12"), std::string::npos) << e.what();
    }
}

// The packaged file's numbers, overridden with values that would remove the body cap, make it
// zero or leave a request without a timeout: each is refused, on the command line and in the file.
TEST(Settings, EveryNumberIsCheckedAgainstItsDeclaredRange) {
    World world;
    auto& s = world.add_system<Settings>(std::filesystem::path(FH_SOURCE_DIR) / "data/settings.json");
    const char* bad[] = {"http.max_body_bytes=-1",         "http.max_body_bytes=nan",        "http.max_body_bytes=1e30",
                         "http.max_body_bytes=4096.5",     "http.connect_timeout_seconds=-3", "http.total_timeout_seconds=1e9",
                         "http.total_timeout_seconds=nan", "ads.video_seconds=-1"};
    for (const char* assignment : bad) {
        EXPECT_THROW(s.override_with(assignment), std::runtime_error) << assignment;
        const std::string key = std::string(assignment).substr(0, std::string(assignment).find('='));
        const std::string value = std::string(assignment).substr(key.size() + 1);
        const auto dot = key.find('.');
        // Turns the assignment into a file: http.max_body_bytes=-1 becomes {"http":
        // {"max_body_bytes": -1}}. JSON has no NaN, so that case uses 1e999, which is too large
        // for a double.
        const std::string file = "{\"" + key.substr(0, dot) + "\": {\"" + key.substr(dot + 1) + "\": " +
                                 (value == "nan" ? std::string("1e999") : value) + "}}";
        EXPECT_THROW(s.load_text(file, "settings.json"), std::runtime_error) << file;
    }
    // The last refused file held only ads.video_seconds. Had it replaced the loaded settings, this
    // key would be unknown and the override would throw.
    EXPECT_NO_THROW(s.override_with("http.max_body_bytes=65536"));
    EXPECT_DOUBLE_EQ(s.get_number("http.max_body_bytes"), 65536);
    try {
        s.load_text(R"({"ads": {"new_knob": 3}})", "settings.json");
        ADD_FAILURE() << "a number with no declared range was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "settings.json: setting ads.new_knob: a number with no declared range");
    }
}

TEST(Settings, ThePackagedFileLoadsAndHasTheFixedKeys) {
    World world;
    auto& s = world.add_system<Settings>(std::filesystem::path(FH_SOURCE_DIR) / "data/settings.json");
    for (const char* key : {"promo.base_url", "remote_config.url", "analytics.collector_url", "ads.fill_rate",
                            "ads.load_seconds", "ads.game_id", "promo.account", "promo.store_prefix"})
        EXPECT_TRUE(s.has(key)) << key;
}

TEST(Device, CalendarDatesAreRealDays) {
    EXPECT_EQ(parse_calendar_date("2026-12-27"), (CalendarDate{2026, 12, 27}));
    EXPECT_EQ(parse_calendar_date("2024-02-29"), (CalendarDate{2024, 2, 29}));
    // 2025 has no 29 February; the others break the month range, the fixed widths of four, two and
    // two digits, or the exact length.
    for (const char* bad : {"2025-02-29", "2026-13-01", "2026-1-01", "26-12-27", "2026-12-27x", ""})
        EXPECT_FALSE(parse_calendar_date(bad)) << bad;
    World world;
    auto& d = world.add_system<Device>();
    d.set_today(CalendarDate{2026, 3, 10});
    EXPECT_EQ(d.today_utc(), (CalendarDate{2026, 3, 10}));
}

}  // namespace
}  // namespace fh
