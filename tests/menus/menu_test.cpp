// The menu scene as a player meets it: the real scene data, pressed through touches.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/services/link_opener.h"
#include "engine/services/localization.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "level/game_manager.h"
#include "level/game_names.h"
#include "weapon/gun.h"
#include "weapon/gun_handdle.h"
#include "level/game_manager1.h"
#include "menus/main_menu_1.h"
#include "menu_scene.h"

namespace fh::menu_test {
namespace {

using Menu = MenuScene;

// The fixture stores language 1 for a returning player. Removing that key before the load makes
// this a first run, in which the menu writes its starting values and opens the language panel by
// itself.
TEST_F(Menu, TheFirstRunAsksForTheLanguageAndThePagerNeverShowsEntryZero) {
    prefs().delete_key("language_selected");
    load();
    EXPECT_TRUE(shown("/Canvas/languages_panel"));
    EXPECT_FALSE(shown("/Canvas/main_menu_panel"));
    // The menu stores language 1 at once, before the player has pressed anything.
    EXPECT_EQ(prefs().get_int("language_selected"), 1);
    EXPECT_EQ(prefs().get_int("levels_unlocked"), 1);
    EXPECT_EQ(prefs().get_int("total_coins"), 99999) << "the menu is the first to write the coins here";

    EXPECT_TRUE(shown("/Canvas/languages_panel/page_1"));
    tap("/Canvas/languages_panel/next_page_button");
    EXPECT_TRUE(shown("/Canvas/languages_panel/page_2"));
    EXPECT_FALSE(shown("/Canvas/languages_panel/page_1"));
    // There are two pages, so Next goes 1, 2, 1, and Previous from page 1 goes back to 2.
    tap("/Canvas/languages_panel/next_page_button");
    EXPECT_TRUE(shown("/Canvas/languages_panel/page_1")) << "past the last page comes page 1, not entry 0";
    tap("/Canvas/languages_panel/prev_page_button");
    EXPECT_TRUE(shown("/Canvas/languages_panel/page_2"));

    tap("/Canvas/languages_panel/page_2/lang_4");
    EXPECT_EQ(prefs().get_int("language_selected"), 4);
    EXPECT_EQ(world.system<Localization>().language(), "es") << "the fourth string table";
    EXPECT_FALSE(shown("/Canvas/languages_panel"));
    EXPECT_TRUE(shown("/Canvas/main_menu_panel"));
    // The caption proves that the new string table has reached a panel that was hidden while the
    // choice was made.
    EXPECT_EQ(text_of("/Canvas/main_menu_panel/play_button/label"), "JUGAR");
    EXPECT_EQ(text_of("/Canvas/main_menu_panel/coins_display/value"), "99999");
}

// make_weapon_selection is a static, so it survives the change of scene and carries the request
// into the menu. The first load uses it up and sets IsCameDirect; the second finds it cleared and
// opens the main menu as usual.
TEST_F(Menu, NextFromALevelOpensTheLevelSelectionOnceAndTheVisitAfterItTheMainMenu) {
    GameManager1::make_weapon_selection = true;
    load();
    EXPECT_TRUE(shown("/Canvas/level_selection_panel"));
    EXPECT_FALSE(shown("/Canvas/main_menu_panel"));
    EXPECT_TRUE(main_menu_1::IsCameDirect);
    EXPECT_FALSE(GameManager1::make_weapon_selection);

    load();
    EXPECT_TRUE(shown("/Canvas/main_menu_panel"));
    EXPECT_FALSE(shown("/Canvas/level_selection_panel"));
    EXPECT_FALSE(main_menu_1::IsCameDirect);
}

// Walks one purchase across its boundary: one coin short, then the exact price, then a second
// press on a weapon already owned. The coins, the unlocked key, the selected key and the card
// shown are checked together, since a purchase has to change all of them or none.
TEST_F(Menu, AWeaponBoughtWithExactlyItsPriceIsOwnedAndSelectedAndLeavesNoCoins) {
    load();
    tap("/Canvas/main_menu_panel/play_button");
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection/weapon_1/unlocked")) << "weapon 1 is owned from the start";
    tap("/Canvas/Weapon_Selection/next_weapon_button");
    const std::string card = "/Canvas/Weapon_Selection/weapon_2";
    ASSERT_TRUE(shown(card + "/locked"));
    // The price is read from the card, so the test holds when the price changes. The check that it
    // is above zero keeps the "one coin short" case from using a negative balance.
    const int price = std::stoi(text_of(card + "/locked/price"));
    ASSERT_GT(price, 0);

    // One coin short: nothing is spent, nothing unlocked, and the coin offer opens; its OK
    // comes back to the card that sent the player there, and the weapon taken stays taken.
    prefs().set_int("total_coins", price - 1);
    // The purchase is refused at price - 1, so the coins and the unlocked key must read the same
    // after the tap as before it.
    tap(card + "/locked/buy_button");
    EXPECT_EQ(prefs().get_int("total_coins"), price - 1);
    EXPECT_EQ(prefs().get_int("weapons_unlocked_2"), 0);
    EXPECT_TRUE(shown("/Canvas/nec_panel"));
    EXPECT_FALSE(shown("/Canvas/Weapon_Selection"));
    tap("/Canvas/nec_panel/ok_button");
    ASSERT_TRUE(shown("/Canvas/Weapon_Selection"));
    EXPECT_TRUE(shown(card + "/locked/buy_button")) << "back at the gun the player tried to buy";
    EXPECT_FALSE(shown("/Canvas/Weapon_Selection/weapon_1"));
    // Looking at weapon 2 does not select it; weapon 1 stays the stored choice until a purchase
    // succeeds.
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 1);

    prefs().set_int("total_coins", price);
    // The coins equal the price here, so the comparison has to accept equality and leave exactly
    // 0.
    tap(card + "/locked/buy_button");
    EXPECT_EQ(prefs().get_int("total_coins"), 0);
    EXPECT_EQ(prefs().get_int("weapons_unlocked_2"), 1);
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 2);
    EXPECT_TRUE(shown(card + "/unlocked"));
    EXPECT_FALSE(shown(card + "/locked"));
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection/next_button")) << "an owned weapon goes on into the levels";
    EXPECT_EQ(text_of("/Canvas/Weapon_Selection/coins_display/value"), "0");

    // An owned weapon is never paid for again, even by a buy button left on some screen.
    prefs().set_int("total_coins", price);
    // The locked half of the card is hidden by now and a finger could not reach it, so the button
    // is clicked directly. The coins were refilled to the price first, so that a second charge
    // would show.
    world.find(card + "/locked/buy_button")->get_component<Button>()->click();
    EXPECT_EQ(prefs().get_int("total_coins"), price);

    // Leaving and coming back shows the bought weapon, owned and selected.
    tap("/Canvas/Weapon_Selection/back_button");
    // Entering the weapon screen again opens it on the selected weapon, which is why card 2 shows
    // and card 1 does not.
    tap("/Canvas/main_menu_panel/play_button");
    EXPECT_TRUE(shown(card + "/unlocked"));
    EXPECT_FALSE(shown("/Canvas/Weapon_Selection/weapon_1"));
}

// Weapon 4 is unlocked by its key while 2, 3 and 5 stay locked, so going round the cards passes
// both kinds.
TEST_F(Menu, TheArrowsGoRoundTheWeaponsAndOnlyAnOwnedWeaponIsTakenIntoTheLevels) {
    prefs().set_int("weapons_unlocked_4", 1);
    load();
    tap("/Canvas/main_menu_panel/play_button");
    constexpr int weapons = 5;
    // The screen opens on weapon 1, so four presses reach weapon 5 and a fifth has to wrap round
    // to 1.
    for (int i = 1; i < weapons; ++i) tap("/Canvas/Weapon_Selection/next_weapon_button");
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection/weapon_5"));
    tap("/Canvas/Weapon_Selection/next_weapon_button");
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection/weapon_1")) << "Next from the last weapon shows the first";
    EXPECT_FALSE(shown("/Canvas/Weapon_Selection/weapon_5"));
    tap("/Canvas/Weapon_Selection/prev_button");
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection/weapon_5")) << "Previous from the first shows the last";

    // A locked card offers BUY or the video, never NEXT; a press that reached NEXT anyway
    // (a key, a stale screen) leaves the player on the weapon screen with the weapon taken.
    const std::string next = "/Canvas/Weapon_Selection/next_button";
    EXPECT_FALSE(shown(next));
    // A hidden button cannot be tapped, so the direct click below is the only way to test the
    // handler's own check for ownership.
    EXPECT_FALSE(tap_element(world, next, 7));
    world.find(next)->get_component<Button>()->click();
    step(2);
    // Weapon 5 is the card on screen, yet the stored choice must still be 1.
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 1);
    EXPECT_TRUE(shown("/Canvas/Weapon_Selection"));
    EXPECT_FALSE(shown("/Canvas/mission_selection_panel"));

    tap("/Canvas/Weapon_Selection/prev_button");  // weapon 4, owned
    tap(next);
    // Browsing alone stored nothing; it is NEXT on an owned card that writes the weapon shown as
    // the choice.
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 4);
    EXPECT_TRUE(shown("/Canvas/mission_selection_panel"));
}

// A chapter opens as soon as progress reaches the last level of the one before it: 21 for chapter
// 2 and 42 for chapter 3.
TEST_F(Menu, ChapterTwoOpensWhenTheProgressReachesLevelTwentyOne) {
    struct Case {
        int unlocked;
        bool chapter_2, chapter_3;
    };
    // 20 and 21 lie on either side of the first boundary. At 42 chapter 3 opens too, while chapter
    // 4 must still be locked.
    for (const Case& c : {Case{1, false, false}, Case{20, false, false}, Case{21, true, false}, Case{42, true, true}}) {
        SCOPED_TRACE("levels_unlocked " + std::to_string(c.unlocked));
        prefs().set_int("levels_unlocked", c.unlocked);
        // The chapter cards are checked after a fresh load in each case, so the new progress is in
        // place before the menu starts.
        load();
        open_chapters();
        const std::string p = "/Canvas/mission_selection_panel/";
        EXPECT_TRUE(shown(p + "chapter_1/unlocked"));
        EXPECT_EQ(shown(p + "chapter_2/unlocked"), c.chapter_2);
        EXPECT_EQ(shown(p + "chapter_2/locked"), !c.chapter_2);
        EXPECT_EQ(shown(p + "chapter_3/unlocked"), c.chapter_3);
        EXPECT_TRUE(shown(p + "chapter_4/locked"));
    }
}

// Each chapter shows 21 buttons numbered from 1, and the level behind button i is (chapter - 1) *
// 21 + i.
TEST_F(Menu, TheGridUnlocksUpToTheProgressInEachChapter) {
    prefs().set_int("levels_unlocked", 5);
    load();
    open_chapters();
    open_chapter(1);
    for (int i = 1; i <= 21; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        // Each entry has an unlocked and a locked look, and exactly one of them may show.
        EXPECT_EQ(shown(level_button(i)), i <= 5);
        EXPECT_EQ(shown(level_button(i, "locked")), i > 5);
    }
    EXPECT_EQ(text_of(level_button(5) + "/label"), "5");

    // In chapter 2 the grid counts from level 22: progress to level 30 opens its first nine.
    prefs().set_int("levels_unlocked", 30);
    load();
    open_chapters();
    open_chapter(2);
    EXPECT_EQ(text_of(level_button(1) + "/label"), "22");
    EXPECT_TRUE(shown(level_button(9)));
    // Button 9 of chapter 2 is level 21 + 9 = 30, the last one open. Button 10 is level 31 and
    // stays locked.
    EXPECT_EQ(text_of(level_button(9) + "/label"), "30");
    EXPECT_EQ(text_of(level_button(10, "locked") + "/label"), "31");
    EXPECT_FALSE(shown(level_button(10)));
    EXPECT_TRUE(shown(level_button(10, "locked")));
}

// Covers both directions: a stored volume reaches the label and the static that holds the music
// volume, and a touch on the slider reaches the store and the label.
TEST_F(Menu, TheSliderShowsTheStoredVolumeAndAFingerSetsIt) {
    prefs().set_float("music_value", 0.996f);
    load();
    tap("/Canvas/main_menu_panel/settings_button");
    // 0.996 is 99.6 percent, which shows as 99 and not as 100.
    EXPECT_EQ(text_of("/Canvas/setting_menu_panel/music_label"), "99%") << "the fraction of a percent is dropped";
    // No sound volume was stored, so this is the value the menu starts with.
    EXPECT_EQ(text_of("/Canvas/setting_menu_panel/sound_label"), "50%");
    EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.996f);

    // A finger a quarter of the way along the sound slider.
    const GameObject* slider = world.find("/Canvas/setting_menu_panel/sound_slider");
    // The touch point is worked out from the slider's rectangle on screen, so it does not depend
    // on the layout or the screen size.
    const Rect r = slider->get_component<RectTransform>()->screen_rect();
    Input& input = world.system<Input>();
    input.touch_down(9, {r.x + r.width * 0.25f, r.y + r.height / 2});
    input.touch_up(9, {r.x + r.width * 0.25f, r.y + r.height / 2});
    step(2);
    // The tolerance allows for a small difference between the touch point and the value the slider
    // takes from it.
    EXPECT_NEAR(prefs().get_float("sound_value"), 0.25f, 0.01f);
    EXPECT_EQ(text_of("/Canvas/setting_menu_panel/sound_label"), "25%");
}

// The level before muting is not remembered: music at 0.3 comes back at 0.5. In the store, "yes"
// under Music or Audio means muted.
TEST_F(Menu, MutingMusicZeroesItsSliderAndUnmutingRestoresHalfWhateverItWasBefore) {
    prefs().set_float("music_value", 0.3f);
    load();
    const std::string toggle = "/Canvas/main_menu_panel/music_toggle";
    EXPECT_TRUE(shown(toggle + "/playing"));
    tap(toggle);
    EXPECT_EQ(prefs().get_string("Music"), "yes");
    EXPECT_TRUE(GameManager1::isMusicMute);
    EXPECT_TRUE(shown(toggle + "/muted"));
    tap("/Canvas/main_menu_panel/settings_button");
    EXPECT_EQ(text_of("/Canvas/setting_menu_panel/music_label"), "0%");
    tap("/Canvas/setting_menu_panel/back_button");
    tap(toggle);
    EXPECT_EQ(prefs().get_string("Music"), "no");
    EXPECT_FLOAT_EQ(prefs().get_float("music_value"), 0.5f);
    EXPECT_TRUE(shown(toggle + "/playing"));

    // Two taps mute the sound and bring it back, so the stored flag ends at "no" and only the
    // volume shows that anything happened.
    tap("/Canvas/main_menu_panel/sound_toggle");
    tap("/Canvas/main_menu_panel/sound_toggle");
    EXPECT_EQ(prefs().get_string("Audio"), "no");
    EXPECT_FLOAT_EQ(prefs().get_float("sound_value"), 0.8f) << "sound comes back at 0.8";
}

// Counts the frames in which the loading bar stands at exactly 0.98 before the level scene takes
// over.
TEST_F(Menu, ALevelButtonHoldsTheReadyLevelFifteenFramesAtNinetyEightPercent) {
    load();
    open_chapters();
    open_chapter(1);
    tap(level_button(1));
    const Image* bar = world.find("/Canvas/loading_panel/bar")->get_component<Image>();
    int held = 0;
    // The scene is checked before each reading because the bar belongs to the menu scene and must
    // not be read once that has been replaced. The limit of 120 frames ends the test if the level
    // never starts.
    for (int frame = 0; frame < 120 && world.system<SceneManager>().active_scene() == "main_menu"; ++frame) {
        // The comparison adds 1 for each frame at 0.98. It is exact on purpose, so a bar still
        // creeping towards that value is not counted.
        held += bar->fill_amount() == 0.98f;
        step();
    }
    EXPECT_EQ(world.system<SceneManager>().active_scene(), "1");
    EXPECT_EQ(held, 15);
    EXPECT_EQ(GameManager::level_no, 1);
}

}  // namespace
}  // namespace fh::menu_test

namespace fh::menu_test {
namespace {

// Each button is compared with the address under its own settings key, so the test follows the
// settings file when an address changes.
TEST_F(Menu, RateMoreGamesAndPrivacyOpenTheAddressesTheSettingsName) {
    // The settings are added before the scene loads, so they are in place when the menu starts.
    const Settings& settings = world.add_system<Settings>(Assets::default_root() / "settings.json");
    // MORE GAMES waits for the ads' release date; this player is past it.
    prefs().set_int("dev_rel", 1);
    load();
    struct Case {
        const char* button;
        const char* setting;
    };
    for (const Case& c : {Case{"rate_button", "links.android_app_link"}, Case{"more_games_button", "links.android_more_games"},
                          Case{"privacy_button", "links.privacy_link"}}) {
        SCOPED_TRACE(c.button);
        tap(std::string("/Canvas/main_menu_panel/") + c.button);
        EXPECT_EQ(world.system<LinkOpener>().last_opened(), settings.get_string(c.setting));
        // Without this check, a missing setting and a button that opened nothing could both give
        // an empty string and pass as equal.
        EXPECT_FALSE(settings.get_string(c.setting).empty());
    }
}

// Once the player said they do not like the game, the rate buttons of the menu and of the
// way out offer the maker's other games instead.
TEST_F(Menu, AfterDecliningTheLikeQuestionTheRateButtonsOfferMoreGames) {
    const Settings& settings = world.add_system<Settings>(Assets::default_root() / "settings.json");
    // 0 is the answer of a player who declined and 1 that of one who did not. The scene is loaded
    // again for each answer, and the caption and the link must change together.
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        prefs().set_int("yes_no_rate_us", answer);
        load();
        const std::string link = settings.get_string(answer == 0 ? "links.android_more_games" : "links.android_app_link");
        const std::string caption = answer == 0 ? "MORE GAMES" : "RATE";
        EXPECT_EQ(text_of("/Canvas/main_menu_panel/rate_button/label"), caption);
        tap("/Canvas/main_menu_panel/rate_button");
        EXPECT_EQ(world.system<LinkOpener>().last_opened(), link);
        tap("/Canvas/main_menu_panel/exit_button");
        EXPECT_EQ(text_of("/Canvas/rate_us_panel/rate_button/label"), caption);
        tap("/Canvas/rate_us_panel/rate_button");
        EXPECT_EQ(world.system<LinkOpener>().last_opened(), link);
        // Leaves the exit panel through its stay button, which has to bring the main menu back and
        // close the panel.
        tap("/Canvas/rate_us_panel/stay_button");
        EXPECT_TRUE(shown("/Canvas/main_menu_panel"));
        EXPECT_FALSE(shown("/Canvas/rate_us_panel"));
    }
}

}  // namespace
}  // namespace fh::menu_test

namespace fh::menu_test {
namespace {

// Follows the choice across the change of scene: the purchase stores weapon 3, the level scene
// loads, and the player's gun holder must have that weapon in hand.
TEST_F(Menu, TheWeaponTakenOnTheWeaponScreenIsTheGunInTheLevel) {
    // Enough coins for the purchase, whose price does not matter here.
    prefs().set_int("total_coins", 100000);
    load();
    tap("/Canvas/main_menu_panel/play_button");
    tap("/Canvas/Weapon_Selection/next_weapon_button");
    tap("/Canvas/Weapon_Selection/next_weapon_button");
    tap("/Canvas/Weapon_Selection/weapon_3/locked/buy_button");
    tap("/Canvas/Weapon_Selection/next_button");
    open_chapter(1);
    tap(level_button(1));
    // The loading panel runs for a while before the scene changes, so the loop waits up to 90
    // frames for scene "1". The two steps after it let the new scene's objects run before they are
    // looked at.
    for (int f = 0; f < 90 && world.system<SceneManager>().active_scene() != "1"; ++f) step();
    step(2);
    const GunHanddle* holder = world.find_with_tag(tag::Player)->get_component<GunHanddle>();
    ASSERT_TRUE(holder && holder->CurrentGun.get());
    EXPECT_EQ(holder->CurrentGun->game_object().name(), "shotgun") << "weapon 3 of the weapon table";
    // The chosen gun must also be switched on, not merely referred to by the holder.
    EXPECT_TRUE(holder->CurrentGun->game_object().active_self());
}

}  // namespace
}  // namespace fh::menu_test

namespace fh::menu_test {
namespace {

// A locked weapon left selected by an older save does not reach the level through START:
// the level gets weapon 1.
TEST_F(Menu, StartWithALockedWeaponSelectedPlaysWithWeaponOne) {
    // Only the selection is stored and no unlocked key for weapon 3, so the save names a weapon
    // the player does not own.
    prefs().set_int("weapon_sel_1", 3);
    load();
    // This button goes straight to the level and skips the weapon screen, where NEXT would have
    // refused a locked weapon.
    tap("/Canvas/main_menu_panel/continue_button");
    for (int f = 0; f < 90 && world.system<SceneManager>().active_scene() != "1"; ++f) step();
    step(2);
    // The stored choice itself is put back to 1, so the next start does not meet the locked weapon
    // again.
    EXPECT_EQ(prefs().get_int("weapon_sel_1"), 1);
    const GunHanddle* holder = world.find_with_tag(tag::Player)->get_component<GunHanddle>();
    ASSERT_TRUE(holder && holder->CurrentGun.get());
    // Guns is indexed by the weapon number itself, so weapon 1 is at index 1 and not at 0.
    EXPECT_EQ(holder->CurrentGun.get(), holder->Guns[1].get()) << "weapon 1 of the weapon table";
}

}  // namespace
}  // namespace fh::menu_test
