/*
 * Switches the language and checks which labels change, and when. A label with a key takes its
 * text from the localization tables: active ones are updated inside the switch itself, inactive
 * ones when they become active. Setting a literal text or destroying the label ends that link.
 */
#include <gtest/gtest.h>

#include "engine/services/localization.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace fh::test {
namespace {

// The packaged tables: "paused" is "PAUSED" in English and "PAUSE" in German.
struct TextLanguage : UiFixture {
    Localization& loc = world.system<Localization>();

    Text& label(const std::string& name, const std::string& key, GameObject* parent = nullptr) {
        GameObject& o = world.create_object(name, &(parent ? *parent : canvas).transform());
        Text& t = o.add_component<Text>();
        // The key is set after the component is added, so for an active parent the label is
        // already live when it gets its key.
        t.set_key(key);
        return t;
    }
};

TEST_F(TextLanguage, LiveLabelsFollowASwitchAtOnceAndHiddenOnesWhenShown) {
    Text& shown = label("shown", "paused");
    GameObject& panel = world.create_object("panel", &canvas.transform());
    panel.set_active(false);
    Text& hidden = label("hidden", "resume", &panel);
    frame();
    EXPECT_EQ(shown.text, "PAUSED");

    ASSERT_TRUE(loc.set_language("de"));
    // No frame runs between the switch and this check.
    EXPECT_EQ(shown.text, "PAUSE");
    panel.set_active(true);
    EXPECT_EQ(hidden.text, "WEITER");
}

TEST_F(TextLanguage, ALiteralTextStopsFollowingItsKey) {
    Text& counter = label("coins", "menu");
    // Setting a literal also empties the key, so a later switch has nothing to look up for this
    // label.
    counter.set_text("120");
    ASSERT_TRUE(loc.set_language("fr"));
    EXPECT_EQ(counter.text, "120");
    EXPECT_TRUE(counter.key.empty());
}

TEST_F(TextLanguage, ADestroyedLabelLeavesTheSwitchAlone) {
    Text& t = label("gone", "paused");
    world.destroy(t.game_object());
    // The frame lets the destruction go through before the switch runs over the remaining labels.
    frame();
    EXPECT_TRUE(loc.set_language("es"));
    EXPECT_EQ(loc.text("paused"), "PAUSA");
}

}  // namespace
}  // namespace fh::test
