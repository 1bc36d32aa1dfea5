// The level's consumables, shop, extra life, pause and result buttons, played through touches
// on the packaged level scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/play_controls.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/services/link_opener.h"
#include "engine/services/localization.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/scene/assets.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"
#include "effects/curve_move.h"
#include "level/player_damage_controller.h"
#include "level/time_scale_controller.h"
#include "menus/store.h"
#include "weapon/gun.h"

namespace fh::play_test {
namespace {

// Scene paths the tests share. A control's path is built as hud_panel + std::string("/name"),
// because two C string pointers cannot be added; one operand has to be a std::string.
constexpr const char* hud_panel = "/HUD/ingame_penel";
constexpr const char* shop = "/HUD/store_panel";
constexpr const char* coin_offer = "/HUD/Nec_Panel";

class Controls : public PlayedLevel {};

// Two things overlap here: the first strike is already flying while the shop opens, sells a pack,
// refuses a second and closes. The deaths are checked only after play resumes, so the test also
// shows that the frozen interlude neither loses the strike nor spends the bought one.
TEST_F(Controls, AirStrikeFliesOnceAndKillsEveryCreatureATenthOfASecondApart) {
    with_saved_data([](PrefStore& p) {
        p.set_int("air_strike_count", 1);
        p.set_int("total_coins", 300);
    });
    open_level(2);
    press_start();
    EXPECT_EQ(hud("air_strikes"), 1);
    // Paths are copied before the strike, so the expected order does not depend on the creatures
    // still being in the scene afterwards. Tagged objects that have a parent are skipped, which
    // leaves one entry for each root object.
    std::vector<std::string> creatures;
    for (GameObject* c : world().find_all_with_tag("enemy_soldier"))
        if (!c->transform().parent()) creatures.push_back(c->path());
    // With a single creature the loop below would never compare two death times, so the spacing
    // would go unchecked.
    ASSERT_GE(creatures.size(), 2u);

    tap(hud_panel + std::string("/air_strike_button"));
    EXPECT_EQ(hud("air_strikes"), 0);
    EXPECT_EQ(prefs().get_int("air_strike_count"), 0);
    ASSERT_TRUE(world().find("jet(Clone)")) << "one aircraft is on its way";

    // No strike left: the shop opens over the level and freezes it.
    tap(hud_panel + std::string("/air_strike_button"));
    ASSERT_TRUE(shown(shop));
    EXPECT_FALSE(shown(hud_panel));
    EXPECT_EQ(world().time().scale, 0.f);
    tap(shop + std::string("/air_strike_pack_1"));
    EXPECT_EQ(hud("air_strikes"), 1) << "the HUD shows the bought strike at once";
    // The pack costs 250 here: 300 - 250 leaves 50, which is also too little for the second
    // purchase tried next.
    EXPECT_EQ(prefs().get_int("total_coins"), 50);
    // Too few coins for another: the coin offer, and OK comes back to the shop.
    tap(shop + std::string("/air_strike_pack_1"));
    ASSERT_TRUE(shown(coin_offer));
    EXPECT_FALSE(shown(shop));
    EXPECT_EQ(world().time().scale, 0.f) << "the level stays frozen behind the coin offer";
    EXPECT_EQ(prefs().get_int("total_coins"), 50);
    tap(coin_offer + std::string("/ok_button"));
    ASSERT_TRUE(shown(shop));
    tap(shop + std::string("/back_button"));
    EXPECT_TRUE(shown(hud_panel));
    EXPECT_FALSE(shown(shop));
    EXPECT_EQ(world().time().scale, 1.f);

    // Waiting for at least as many deaths as creatures also keeps deaths[i] within bounds in the
    // loop below.
    ASSERT_TRUE(run_until([&] { return all("death").size() >= creatures.size(); }, 6));
    const auto deaths = all("death");
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        EXPECT_EQ(deaths[i].text("creature"), creatures[i]) << "in list order";
        if (i > 0) {
            // Accepts gaps from 0.08 to 0.12, since a death can only be noticed on a frame and not
            // at an exact tenth.
            EXPECT_NEAR(deaths[i].game_time - deaths[i - 1].game_time, 0.1, 0.02);
        }
    }
    // The count went 1, then 0 when the strike was called, then 1 with the pack. A strike charged
    // again on impact, or by the tap that only opened the shop, would show up here.
    EXPECT_EQ(hud("air_strikes"), 1) << "only the first strike was spent";
}

TEST_F(Controls, MedicKitHealsAndWithNoneLeftOpensTheShop) {
    with_saved_data([](PrefStore& p) { p.set_int("medic_pack_count", 1); });
    open_level(1);
    press_start();
    // At full health there is nothing to heal: the kit is kept.
    tap(hud_panel + std::string("/medic_button"));
    EXPECT_EQ(hud("medic_kits"), 1);
    EXPECT_EQ(prefs().get_int("medic_pack_count"), 1);
    auto* health = world().find_with_tag("Player")->get_component<player_damage_controller>();
    // 80 damage from full health leaves 20: low enough for the kit to have work to do, yet the
    // player survives. The frame that follows lets the HUD catch up before it is read.
    health->make_damage(80);
    frames(1);
    EXPECT_EQ(hud("health"), 20);
    EXPECT_EQ(hud("medic_kits"), 1);

    tap(hud_panel + std::string("/medic_button"));
    EXPECT_EQ(hud("health"), 100);
    EXPECT_EQ(hud("medic_kits"), 0);
    EXPECT_EQ(prefs().get_int("medic_pack_count"), 0);

    // Health is full again and no kit is left, and the shop still opens. The full-health refusal
    // checked at the start therefore applies only while a kit is in hand.
    tap(hud_panel + std::string("/medic_button"));
    EXPECT_TRUE(shown(shop));
    EXPECT_EQ(world().time().scale, 0.f);
}

TEST_F(Controls, RestartFromThePausePanelReloadsTheLevelAndItsClock) {
    open_level(3);
    press_start();
    seconds(3);
    // Kept as a copy of the text, to be compared with the first tick after the restart.
    const std::string first_tick = all("clock").front().text("text");
    tap("/HUD/ingame_penel/pause_button");
    ASSERT_TRUE(shown("/HUD/pause_panel"));
    EXPECT_EQ(world().time().scale, 0.f);
    // Clock events from before and after the reload pile up in one list, so this count is also the
    // index of the first tick of the new run: with 3 ticks so far, that tick is ticks[3]. It is
    // taken while the level is paused, when no further tick is due.
    const std::size_t ticks_before = all("clock").size();

    // Opening the level has already recorded loads, so the restart is recognised by exactly one
    // more than this count.
    const std::size_t loads_before = all("scene_loaded").size();
    tap("/HUD/pause_panel/restart_button");
    ASSERT_TRUE(run_until([&] { return all("scene_loaded").size() == loads_before + 1; }, 3)) << "the level scene loads again";
    EXPECT_EQ(all("scene_loaded").back().text("scene"), "1");
    frames(2);
    EXPECT_TRUE(shown("/HUD/start_panel")) << "the new level waits for START";
    EXPECT_FALSE(shown("/HUD/pause_panel"));
    press_start();
    seconds(2);
    const auto ticks = all("clock");
    // Must stay fatal: the next line indexes ticks[ticks_before], which exists only if the new run
    // has ticked.
    ASSERT_GT(ticks.size(), ticks_before);
    EXPECT_EQ(ticks[ticks_before].text("text"), first_tick) << "the clock starts again from the top";
}

TEST_F(Controls, PauseBeforeStartIsRefused) {
    open_level(1);
    // A lost window focus presses the pause button even under the start panel.
    world().find("/HUD/ingame_penel/pause_button")->get_component<Button>()->click();
    frames(1);
    EXPECT_FALSE(shown("/HUD/pause_panel"));
    press_start();
    // Normal speed after START shows that the refused pause was dropped and not kept for later.
    EXPECT_EQ(world().time().scale, 1.f);
    EXPECT_FALSE(shown("/HUD/start_panel"));
}

// A tap at a point of the legacy shop's 1280 x 800 virtual screen.
void tap_overlay(World& world, vec2 virtual_point, int finger) {
    const Screen& screen = world.system<Screen>();
    const float w = float(screen.width()), h = float(screen.height());
    // The virtual point is measured from the top and the touch from the bottom, so y is flipped
    // after scaling. On a 1280 x 800 screen {360, 270} becomes (360, 530); at 640 x 400 it becomes
    // (180, 265).
    const vec2 at(virtual_point.x * w / 1280.f, h - virtual_point.y * h / 800.f);
    // Both halves of the tap are queued without a frame between them, so nothing reacts until the
    // caller runs frames. The calls within a test use a different finger number for each tap.
    world.system<Input>().touch_down(finger, at);
    world.system<Input>().touch_up(finger, at);
}

TEST_F(Controls, TheLegacyShopOpensWithTheBKeyAndSellsPacksForCoins) {
    with_saved_data([](PrefStore& p) {
        p.set_int("total_coins", 300);
        p.set_int("medic_pack_count", 0);
    });
    open_level(1);
    press_start();
    // The key is held over one frame and released over the next, so the game sees a complete
    // press.
    world().system<Input>().key_down("b");
    frames(1);
    world().system<Input>().key_up("b");
    frames(1);
    EXPECT_EQ(world().time().scale, 0.f) << "the open shop freezes the level";
    EXPECT_FALSE(shown(hud_panel)) << "the HUD under the overlay is put away and takes no presses";
    // Every item says what it is, beside its icon, in the player's language.
    for (const auto& [language, names] :
         {std::pair{"en", std::vector<std::string>{"1 MEDIC KIT", "5 AIR STRIKES", "ARMOUR", "BACK"}},
          std::pair{"de", std::vector<std::string>{"1 MEDIKIT", "5 LUFTANGRIFFE", "RÜSTUNG", "ZURÜCK"}}}) {
        world().system<Localization>().set_language(language, false);
        // The overlay's commands are read from the latest frame, so one has to be drawn after the
        // language changes.
        frames(1);
        // Commands are split by kind: labels give their text, and everything else gives its
        // texture name. The words are expected to change with the language, while the same icons
        // are expected in both.
        std::vector<std::string> labels, pictures;
        for (const GuiCommand& c : world().system<Gui>().commands())
            (c.kind == GuiCommandKind::Label ? labels : pictures).push_back(c.kind == GuiCommandKind::Label ? c.text : c.texture);
        for (const std::string& name : names)
            EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << language << ": " << name;
        for (const char* icon : {"icon_medkit", "icon_plane", "icon_coin"})
            EXPECT_NE(std::find(pictures.begin(), pictures.end(), icon), pictures.end()) << icon;
    }
    world().system<Localization>().set_language("en", false);

    tap_overlay(world(), {360, 270}, 21);  // the first medic pack: 1 kit for 250
    frames(2);
    // 300 coins less 250 leaves 50, so the identical tap further down cannot be paid for.
    EXPECT_EQ(prefs().get_int("total_coins"), 50);
    EXPECT_EQ(prefs().get_int("medic_pack_count"), 1);
    EXPECT_EQ(hud("medic_kits"), 1) << "the HUD counts the bought kit";

    tap_overlay(world(), {360, 270}, 22);  // too few coins now: the prompt
    frames(2);
    EXPECT_EQ(prefs().get_int("medic_pack_count"), 1);
    // A reference to the live component, so its flag can be read before and after the OK tap
    // without looking it up again.
    const store& shop_overlay = *world().find("/HUD")->get_component<store>();
    EXPECT_TRUE(shop_overlay.show_not_enough_propmt);
    tap_overlay(world(), {640, 475}, 23);  // its OK
    frames(2);
    EXPECT_FALSE(shop_overlay.show_not_enough_propmt);
    tap_overlay(world(), {310, 125}, 24);  // Back
    frames(2);
    EXPECT_EQ(world().time().scale, 1.f);
    EXPECT_FALSE(shown("/HUD/pause_panel"));
    EXPECT_TRUE(shown(hud_panel));
}

// B opens the overlay only over play at normal speed: never in an attack's slow motion
// (whose time scale its Back would end) nor over the pause panel.
TEST_F(Controls, TheLegacyShopStaysShutInSlowMotionAndWhilePaused) {
    open_level(1);
    press_start();
    const store& overlay = *world().find("/HUD")->get_component<store>();
    // Includes the release and a frame after it, so that each call counts as a new press and not
    // as a key still held.
    auto press_b = [&] {
        world().system<Input>().key_down("b");
        frames(1);
        world().system<Input>().key_up("b");
        frames(1);
    };
    world().find("/HUD")->get_component<TimeScaleController>()->SlowDownTime();  // as an attack does
    press_b();
    EXPECT_FALSE(overlay.is_store_selected);
    EXPECT_FLOAT_EQ(world().time().scale, 0.2f);
    // Slow motion has to end before the pause case, or that case could pass merely because the
    // time scale was still 0.2.
    world().find("/HUD")->get_component<TimeScaleController>()->SpeedUpTime();

    tap("/HUD/ingame_penel/pause_button");
    ASSERT_TRUE(shown("/HUD/pause_panel"));
    press_b();
    EXPECT_FALSE(overlay.is_store_selected);
    tap("/HUD/pause_panel/resume_button");
    // The same key press now succeeds, which proves that the two refusals above came from the
    // state of the level and not from a press that never arrived.
    press_b();
    EXPECT_TRUE(overlay.is_store_selected) << "in play it opens";

    // A lost window focus pauses the level under the open overlay: its Back leaves it paused.
    world().find("/HUD/ingame_penel/pause_button")->get_component<Button>()->click();
    frames(1);
    tap_overlay(world(), {310, 125}, 25);  // Back
    frames(2);
    EXPECT_FALSE(overlay.is_store_selected);
    // The overlay and the pause panel both hold the level at scale 0. Closing the overlay must not
    // restore the speed or the HUD while the pause panel is up; only Resume does that, as the last
    // lines check.
    EXPECT_TRUE(shown("/HUD/pause_panel"));
    EXPECT_FALSE(shown(hud_panel));
    EXPECT_EQ(world().time().scale, 0.f);
    tap("/HUD/pause_panel/resume_button");
    EXPECT_TRUE(shown(hud_panel));
    EXPECT_EQ(world().time().scale, 1.f);
}

// The parameter is the number of the level to be won.
class NextAfterAWin : public Controls, public ::testing::WithParamInterface<int> {};

TEST_P(NextAfterAWin, GoesOnOnceTheLikeTheGameQuestionIsAnswered) {
    const int level = GetParam();
    // Created before the level opens so that it is listening when the next button is pressed; the
    // branch without a menu looks for its message there.
    LogCapture log;
    open_level(level, 1, true);
    ASSERT_TRUE(run_until([&] { return !all("result").empty(); }, 120));
    // A result alone may be a loss, so the success panel is checked separately before anything
    // that depends on a win.
    ASSERT_TRUE(run_until([&] { return shown("/HUD/level_success_panel"); }, 1)) << "the pilot won";
    // Past level 1 the game asks once whether it is liked, once the result has slid in.
    const curveMove& slide = *world().find("/HUD/level_success_panel")->get_component<curveMove>();
    EXPECT_FALSE(shown("/HUD/rate_us_check_panel")) << "not over a result caught half-way";
    ASSERT_TRUE(run_until([&] { return shown("/HUD/rate_us_check_panel"); }, 2));
    // The question may appear only once the slide's progress has reached 1, its end.
    EXPECT_GE(slide.incrementStep, 1.f);
    tap("/HUD/rate_us_check_panel/no_button");
    EXPECT_FALSE(shown("/HUD/rate_us_check_panel"));
    EXPECT_EQ(prefs().get_int("yes_no_rate_us"), 0);

    tap("/HUD/level_success_panel/next_button");
    // The outcome depends on whether the menu scene is among the assets. With it, Next loads the
    // menu, moves level_no on (2 becomes 3) and asks for weapon selection; without it, the failed
    // load is logged and the player keeps the result panel.
    if (world().system<Assets>().exists("scenes/main_menu.json")) {
        ASSERT_TRUE(run_until([&] { return all("scene_loaded").back().text("scene") == "main_menu"; }, 3));
        EXPECT_EQ(GameManager::level_no, level + 1);
        EXPECT_TRUE(GameManager1::make_weapon_selection);
    } else {
        EXPECT_TRUE(log.contains("scene main_menu is not there to load"));
        EXPECT_TRUE(shown("/HUD/level_success_panel")) << "with no menu yet the result stays up";
    }
}

// Starts at 2 because the question under test is not asked after level 1.
INSTANTIATE_TEST_SUITE_P(Levels, NextAfterAWin, ::testing::Values(2, 3));

TEST_F(Controls, YesToTheLikeQuestionOffersTheRatingWhoseButtonOpensTheStorePage) {
    open_level(2, 1, true);
    ASSERT_TRUE(run_until([&] { return shown("/HUD/rate_us_check_panel"); }, 120));
    tap("/HUD/rate_us_check_panel/yes_button");
    EXPECT_EQ(prefs().get_int("yes_no_rate_us"), 1);
    ASSERT_TRUE(shown("/HUD/rate_us_panel"));
    tap("/HUD/rate_us_panel/rate_button");
    // Checked first because the comparison below would also hold if no link had been opened and
    // none were configured.
    EXPECT_FALSE(world().system<LinkOpener>().last_opened().empty());
    EXPECT_EQ(world().system<LinkOpener>().last_opened(), world().system<Settings>().get_string("links.android_app_link"));
    EXPECT_TRUE(shown("/HUD/level_success_panel/next_button")) << "the result's buttons stay reachable";
}

constexpr const char* life_offer = "/HUD/get_A_Life";

// Tests set their saved coins before calling run_out_of_ammo, because it opens the level itself.
class ExtraLife : public Controls {
protected:
    // Plays until the extra-life offer: with the rifle down to its last two rounds, the fire
    // button held while a creature charges, until the rifle is empty.
    void run_out_of_ammo() {
        open_level(1);
        press_start();
        // The rifle is emptied only once a creature is charging, so the offer comes in the middle
        // of a fight and not in an idle level.
        ASSERT_TRUE(run_until([&] { return !all("chase_start").empty(); }, 10));
        // Set directly on the gun to avoid firing off a full magazine; two rounds still make the
        // rifle run dry through real shots.
        world().find_with_tag("gun")->get_component<Gun>()->AmmoIn = 2;
        hold(hud_panel + std::string("/fire_button"));
        ASSERT_TRUE(run_until([&] { return shown(life_offer); }, 10)) << "the offer comes when the rifle is empty";
        // The finger has held the fire button since before the offer appeared. It is lifted, and
        // two frames run, before the tests tap the offer's own buttons.
        release();
        frames(2);
    }
};

TEST_F(ExtraLife, BoughtWithCoinsTheLevelGoesOn) {
    with_saved_data([](PrefStore& p) { p.set_int("total_coins", 650); });
    run_out_of_ammo();
    tap(life_offer + std::string("/buy_LifeContent/buy_button"));
    EXPECT_FALSE(shown(life_offer));
    // A life costs 500 here: 650 - 500 leaves 150.
    EXPECT_EQ(prefs().get_int("total_coins"), 150);
    EXPECT_TRUE(shown("/Player"));
    // Playing on for a while is what tests the countdown: one left running behind the closed offer
    // would produce a result in this time.
    seconds(6);
    EXPECT_TRUE(all("result").empty()) << "the countdown no longer ends the level";
}

TEST_F(ExtraLife, WithTooFewCoinsTheCoinShopOpens) {
    // One coin short of the 500 price, so this pins the limit itself. The balance must still be
    // 499 after the refusal.
    with_saved_data([](PrefStore& p) { p.set_int("total_coins", 499); });
    run_out_of_ammo();
    tap(life_offer + std::string("/buy_LifeContent/buy_button"));
    EXPECT_TRUE(shown(coin_offer));
    EXPECT_EQ(prefs().get_int("total_coins"), 499);
    // The wait happens with the coin offer open, so a player choosing coins does not lose the
    // level meanwhile.
    seconds(6);
    EXPECT_TRUE(all("result").empty()) << "the countdown stopped";
    tap(coin_offer + std::string("/ok_button"));
    EXPECT_TRUE(shown(life_offer)) << "OK returns to the offer";
}

}  // namespace
}  // namespace fh::play_test
