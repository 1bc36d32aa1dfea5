/*
 * Pins down how a comma-separated text of alternating package ids and names is cut into numbered
 * slots. Splitting drops empty entries, cleaning trims an id, and the safety check decides whether
 * it may fill its slot. Slots count from 1, and the full-screen slots count back from the last
 * entry.
 */
#include <gtest/gtest.h>

#include "ads/campaign_catalogue.h"

namespace fh {
namespace {

std::string catalogue_of(int entries) {
    std::string text;
    // Even positions are ids and odd ones names, so slot k gets entries 2k-2 and 2k-1: slot 10 has
    // g18 and Game 19.
    for (int i = 0; i < entries; ++i) text += (i % 2 == 0 ? "com.game.g" : "Game ") + std::to_string(i) + ",";
    return text;
}

TEST(CampaignCatalogue, PackageIdsAreCleanedAndUnsafeOnesRefused) {
    const std::pair<const char*, const char*> cleaned[] = {
        {"  com.game.one\n", "com.game.one"},
        {"\"com.game.two\"", "com.game.two"},
        {"com.Game.Three", "com.Game.Three"},  // capitals inside stay
        {"\r\n com.game.four.", "com.game.four"},
        {"Com.game", "om.game"},  // a leading capital is not a-z
        {"\"\"", ""},
    };
    for (auto [entry, id] : cleaned) EXPECT_EQ(clean_package_id(entry), id) << entry;
    for (const char* ok : {"com.game.one", "com.Game_3"}) EXPECT_TRUE(is_safe_package_id(ok)) << ok;
    // Besides the empty id, these hold characters that would change a link built from the id, such
    // as / and & in a URL.
    for (const char* bad : {"", "com.game/../x", "com.game&x=1", "com.game%20", "com.ga\"me", "com.gäme"})
        EXPECT_FALSE(is_safe_package_id(bad)) << bad;
}

TEST(CampaignCatalogue, EntriesByCount) {
    EXPECT_EQ(split_catalogue(",a,,b,\n").size(), 3u) << "empty entries dropped, a line break is an entry";
    EXPECT_FALSE(parse_catalogue(catalogue_of(14))) << "14 entries are ignored";

    auto partial = parse_catalogue(catalogue_of(20));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->pairs, 10u);
    EXPECT_FALSE(partial->has_inst);
    EXPECT_EQ(partial->ids[10], "com.game.g18");
    EXPECT_EQ(partial->names[10], "Game 19");

    auto full = parse_catalogue(catalogue_of(37));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pairs, 16u);
    EXPECT_TRUE(full->has_inst);
    EXPECT_EQ(full->inst_ids[1], "com.game.g36") << "slot 1 is the last entry";
    EXPECT_EQ(full->inst_ids[5], "com.game.g32") << "slot 5 is the fifth from last";
}

// The parse reads only the entries the game uses, the first 32 and the last 5, yet gives what
// reading every entry gives, whatever the count and however the empty entries fall.
TEST(CampaignCatalogue, OnlyTheUsedEntriesAreReadWithTheSameResultAsReadingAll) {
    // With 32 entries the last five are 27 to 31 and overlap the paired ones; 37 (32 + 5) is the
    // first count where they no longer do.
    for (const int count : {32, 33, 36, 37, 38, 100, 200000}) {
        for (const char* tail : {"", ",,", "\n"}) {
            SCOPED_TRACE(std::to_string(count) + " entries, tail " + ::testing::PrintToString(tail));
            // The leading commas must not shift any slot. A tail of commas adds nothing, but a
            // line break counts as an entry and so becomes the last one.
            const std::string text = ",," + catalogue_of(count) + tail;
            const std::vector<std::string> all = split_catalogue(text);
            const auto c = parse_catalogue(text);
            ASSERT_TRUE(c);
            EXPECT_TRUE(c->has_inst);
            EXPECT_EQ(c->names[16], all[31]);
            for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(c->inst_ids[i], clean_package_id(all[all.size() - i])) << i;
        }
    }
}

TEST(CampaignCatalogue, UnsafeIdsLeaveTheirSlotEmptyAndAreNamed) {
    std::string text = catalogue_of(37);
    // Only entry 0 changes, so the name beside it must survive.
    text.replace(0, std::string("com.game.g0").size(), "com.evil.x?u=javascript:1");
    auto c = parse_catalogue(text);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ids[1], "");
    EXPECT_EQ(c->names[1], "Game 1");
    ASSERT_EQ(c->refused.size(), 1u);
    EXPECT_EQ(c->refused[0], "com.evil.x?u=javascript:1");
}

}  // namespace
}  // namespace fh
