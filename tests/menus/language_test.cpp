// Choosing a language on the menu's language panel: every text on screen changes at once,
// and the choice holds when the menu is entered again.
#include <gtest/gtest.h>

#include "menu_scene.h"

namespace fh::menu_test {
namespace {

using Language = MenuScene;

TEST_F(Language, ALanguageButtonSwitchesEveryTextAtOnceAndTheChoiceHolds) {
    prefs().delete_key("language_selected");
    load();
    ASSERT_TRUE(shown("/Canvas/languages_panel"));
    EXPECT_EQ(text_of("/Canvas/languages_panel/title"), "LANGUAGE");
    EXPECT_EQ(text_of("/Canvas/languages_panel/page_1/lang_2/label"), "Deutsch");

    tap("/Canvas/languages_panel/page_1/lang_2");
    EXPECT_EQ(prefs().get_int("language_selected"), 2);
    EXPECT_EQ(prefs().get_string("locale"), "de");
    ASSERT_TRUE(shown("/Canvas/main_menu_panel"));
    EXPECT_EQ(text_of("/Canvas/main_menu_panel/play_button/label"), "SPIELEN");
    // Panels not shown yet speak German too when they open.
    tap("/Canvas/main_menu_panel/settings_button");
    EXPECT_EQ(text_of("/Canvas/setting_menu_panel/title"), "EINSTELLUNGEN");
    tap("/Canvas/setting_menu_panel/back_button");

    load();
    EXPECT_EQ(text_of("/Canvas/main_menu_panel/play_button/label"), "SPIELEN");
    tap("/Canvas/main_menu_panel/language_button");
    tap("/Canvas/languages_panel/next_page_button");
    tap("/Canvas/languages_panel/page_2/lang_5");
    EXPECT_EQ(text_of("/Canvas/main_menu_panel/play_button/label"), "ИГРАТЬ");
}

// The panel opens on the page of the language in use, ticks it, and BACK leaves it as it was.
TEST_F(Language, ThePanelMarksTheLanguageInUseAndBackKeepsIt) {
    const std::string lp = "/Canvas/languages_panel";
    load();
    tap("/Canvas/main_menu_panel/language_button");
    EXPECT_TRUE(shown(lp + "/page_1/lang_1/current")) << "English is in use";
    EXPECT_FALSE(shown(lp + "/page_1/lang_2/current"));
    tap(lp + "/page_1/lang_2");
    tap("/Canvas/main_menu_panel/language_button");
    EXPECT_TRUE(shown(lp + "/page_1/lang_2/current"));
    EXPECT_FALSE(shown(lp + "/page_1/lang_1/current"));
    EXPECT_EQ(text_of(lp + "/back_button/label"), "ZURÜCK");
    tap(lp + "/back_button");
    ASSERT_TRUE(shown("/Canvas/main_menu_panel")) << "BACK returns to the main menu";
    EXPECT_FALSE(shown(lp));
    EXPECT_EQ(prefs().get_string("locale"), "de") << "BACK changes no language";

    tap("/Canvas/main_menu_panel/language_button");
    tap(lp + "/next_page_button");
    tap(lp + "/page_2/lang_5");
    tap("/Canvas/main_menu_panel/language_button");
    EXPECT_TRUE(shown(lp + "/page_2")) << "the page that holds the language in use";
    EXPECT_TRUE(shown(lp + "/page_2/lang_5/current"));
    EXPECT_EQ(text_of(lp + "/back_button/label"), "НАЗАД");
}

}  // namespace
}  // namespace fh::menu_test
