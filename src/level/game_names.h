#pragma once
// The game's own names, each written once: the tags scene objects carry, the messages sent by
// name, the operations called by name (delayed calls and calls on a component found by class),
// the keys of the player's saved data, the layer the shots pass through and the scenes.
// Scene data, stored profiles and other components bind to these exact spellings, so code
// refers to them through here; scripts/check_names fails the tests on a literal in their place.
#include <string>
#include <string_view>

#include "engine/core/name.h"
#include "engine/core/receivers.h"

namespace fh {

namespace tag {
inline const Name Player{"Player"};
inline const Name ingamegui{"ingamegui"};
inline const Name env{"env"};
inline const Name starter{"starter"};
inline const Name gun{"gun"};
inline const Name enemy_soldier{"enemy_soldier"};  // every live, shootable creature or soldier root
inline const Name dead_soldier{"dead_soldier"};
inline const Name Enemy{"Enemy"};  // a target body
inline const Name head{"head"};
inline const Name blocker{"blocker"};
inline const Name explosion_barrel{"explosion_barrel"};
inline const Name ground{"ground"};
inline const Name interactive_sound{"interactive_sound"};
inline const Name enemy_effect_controller{"enemy_effect_controller"};
inline const Name bird_moving_container{"bird_moving_container"};
inline const Name bird_movingback_container{"bird_movingback_container"};
inline const Name enemy_spawner{"enemy_spawner"};
inline const Name tut_manager{"tut_manager"};
inline const Name store_item_controller{"store_item_controller"};
inline const Name store{"store"};
inline const Name nec{"nec"};
inline const Name ads_obj{"ads_obj"};
inline const Name MainCamera{"MainCamera"};
inline const Name vehicle{"vehicle"};  // helicopters and armoured cars
inline const Name wreck{"wreck"};      // a destroyed vehicle
// soldier levels: firing and wandering position pools, vehicle spawn position sets
inline const Name dest_pos{"dest_pos"};
inline const Name dest_wand{"dest_wand"};
inline const Name humvee_spawn_pos{"humvee_spawn_pos"};
inline const Name heli_spawn_pos{"heli_spawn_pos"};
inline const Name zoom_panel{"zoom_panel"};                    // the scope's overlay
inline const Name custom_banner_timer{"custom_banner_timer"};  // the custom banner (it sets the tag itself)
}  // namespace tag

namespace msg {
// creatures and soldiers
inline const Name damage_is{"damage_is"};
inline const Name die_with_air_strike{"die_with_air_strike"};
inline const Name damage{"damage"};  // the air strike's last pass over target bodies
inline const Name my_spawn_id{"my_spawn_id"};  // spawn index, to creatures, soldiers and helicopters
inline const Name set_spawn_id{"set_spawn_id"};  // spawn index, to armoured cars
inline const Name start_killing_player{"start_killing_player"};
inline const Name start_shooting{"start_shooting"};
inline const Name golden_shot_stop_navmesh_agent{"golden_shot_stop_navmesh_agent"};
// the capture effect
inline const Name start_the_effect{"start_the_effect"};
// an explosive barrel, from the bullet or rocket that sets it off
inline const Name explode{"explode"};
// the player
inline const Name kill_the_player{"kill_the_player"};
inline const Name use_medic_kit{"use_medic_kit"};
inline const Name hide_gun{"hide_gun"};
// the cartridge strip
inline const Name set_bullet_active{"set_bullet_active"};
// the golden bullet and its camera
inline const Name set_final_target{"set_final_target"};
inline const Name set_final_gb{"set_final_gb"};
inline const Name fade_out{"fade_out"};
inline const Name start_moving{"start_moving"};
inline const Name start_backing{"start_backing"};
inline const Name play_fire_sound{"play_fire_sound"};
inline const Name play_moving_sound{"play_moving_sound"};
inline const Name play_hit_sound{"play_hit_sound"};
// the HUD object
inline const Name player_dead{"player_dead"};
inline const Name game_is_ended{"game_is_ended"};
inline const Name health_changes{"health_changes"};
inline const Name refresh_values{"refresh_values"};
inline const Name start_play{"start_play"};
// the tutorial manager
inline const Name custom_start{"custom_start"};
// UI sounds on the main camera
inline const Name play_click_sound{"play_click_sound"};
inline const Name Click{"Click"};
inline const Name buy_Sound_click{"buy_Sound_click"};
inline const Name play_back_sound{"play_back_sound"};
inline const Name main_play_sound{"main_play_sound"};
inline const Name locked{"locked"};
// the menu's mute buttons, after a toggle
inline const Name sprite_swap{"sprite_swap"};
inline const Name sprite_swap2{"sprite_swap2"};
// Sounds the main camera may play; the game has none for them, so nothing need receive them.
inline const Name play_request_air_strike = receiverless("play_request_air_strike");
inline const Name play_player_killed_sound = receiverless("play_player_killed_sound");
// the voice player
inline const Name play_death{"play_death"};
inline const Name play_golden_shot{"play_golden_shot"};
inline const Name EagleDeath{"EagleDeath"};
inline const Name DuckDeath{"DuckDeath"};
inline const Name play_dont_waste_bulet{"play_dont_waste_bulet"};
inline const Name play_mission_accomplished{"play_mission_accomplished"};
inline const Name play_request_air_support{"play_request_air_support"};
// panels
inline const Name set_prev_panel{"set_prev_panel"};
inline const Name start_loading{"start_loading"};
inline const Name start_loading_loaded{"start_loading_loaded"};
// the ads object's coin packs
inline const Name register_coin_panel{"register_coin_panel"};  // the panel the pack answers go to
inline const Name buy_cash_pack[] = {"buy_cash_pack_1", "buy_cash_pack_2", "buy_cash_pack_3", "buy_cash_pack_4",
                                     "buy_cash_pack_5"};
inline const Name get_values_of_coins{"get_values_of_coins"};
// the ads object
inline const Name InitializeAds{"InitializeAds"};
}  // namespace msg

// Operations called by name: a component's own delayed calls, and calls on a component that
// is found by its class name.
namespace op {
// creatures and soldiers
inline const Name ApplyAttackEffect{"ApplyAttackEffect"};
inline const Name ChangeTag{"ChangeTag"};
inline const Name GiveRigidBody{"GiveRigidBody"};
inline const Name MakeDamagePlayer{"MakeDamagePlayer"};
inline const Name MoveAgainAfterHit{"MoveAgainAfterHit"};
inline const Name OffGravity{"OffGravity"};
inline const Name make_kinematics{"make_kinematics"};
inline const Name make_runable{"make_runable"};
inline const Name removeRig{"removeRig"};
inline const Name after_few{"after_few"};
inline const Name next_pt{"next_pt"};
inline const Name move_firing_positions{"move_firing_positions"};
inline const Name spawn_heli{"spawn_heli"};
inline const Name spawn_humvee{"spawn_humvee"};
// level play
inline const Name Start_time_counter{"Start_time_counter"};
inline const Name call_game_end{"call_game_end"};
inline const Name send_msg_for_game_end{"send_msg_for_game_end"};
inline const Name set_mode_ended{"set_mode_ended"};
inline const Name reward_video_add_coins{"reward_video_add_coins"};
inline const Name OffGlowsAndJustActiveOne{"OffGlowsAndJustActiveOne"};
inline const Name offPointer{"offPointer"};
// menus and value displays
inline const Name show{"show"};
inline const Name calculate_variable_values{"calculate_variable_values"};
inline const Name share_game{"share_game"};
// ads
inline const Name clear_check{"clear_check"};
inline const Name LoadVantaAds{"LoadVantaAds"};
inline const Name show_interstitial{"show_interstitial"};
inline const Name show_interstitial_checked{"show_interstitial_checked"};
}  // namespace op

namespace key {
inline constexpr std::string_view total_coins = "total_coins";
inline constexpr std::string_view air_strike_count = "air_strike_count";
inline constexpr std::string_view medic_pack_count = "medic_pack_count";
inline constexpr std::string_view shield_count = "shield_count";
inline constexpr std::string_view armour_selected = "armour_selected";
inline constexpr std::string_view armour_equipped = "armour_equipped";
inline constexpr std::string_view rate_us_pressed = "rate_us_pressed";
inline constexpr std::string_view rate_us_propmt = "rate_us_propmt";
inline constexpr std::string_view share_us_propmt = "share_us_propmt";
inline constexpr std::string_view yes_no_rate_us = "yes_no_rate_us";
inline constexpr std::string_view levels_unlocked = "levels_unlocked";
inline constexpr std::string_view FirstLevelTut = "FirstLevelTut";
inline constexpr std::string_view saved_missiles = "saved_missiles";
inline constexpr std::string_view video_watched = "video_watched";
inline constexpr std::string_view level_end_total_fps = "level_end_total_fps";
inline constexpr std::string_view rocket_count = "rocket_count";
// progress and weapons
inline constexpr std::string_view weapon_sel_1 = "weapon_sel_1";
inline constexpr std::string_view weapons_unlocked_1 = "weapons_unlocked_1";
inline constexpr std::string_view grenade_count = "grenade_count";
inline constexpr std::string_view level_start_count = "level_start_count";
inline std::string weapons_unlocked(std::string_view n) { return "weapons_unlocked_" + std::string(n); }
inline std::string weapons_unlocked(int n) { return weapons_unlocked(std::to_string(n)); }
inline std::string weapon_clipsize(int n) { return "weapon_" + std::to_string(n) + "_clipsize"; }
inline std::string weapon_damage(int n) { return "weapon_" + std::to_string(n) + "_damage"; }
inline std::string weapon_zoom(int n) { return "weapon_" + std::to_string(n) + "_zoom"; }
inline std::string stars_value(int chapter) { return "stars_value" + std::to_string(chapter); }
inline std::string shield(int armour) { return "shield_" + std::to_string(armour); }
// videos watched towards unlocking weapon n
inline std::string VideoAds(int n) { return std::to_string(n) + "VideoAds"; }
// settings
inline constexpr std::string_view sound_value = "sound_value";
inline constexpr std::string_view music_value = "music_value";
inline constexpr std::string_view Music = "Music";  // "yes" = music muted
inline constexpr std::string_view Audio = "Audio";  // "yes" = sound effects muted
inline constexpr std::string_view sen_value = "sen_value";
inline constexpr std::string_view lang_int = "lang_int";
inline constexpr std::string_view language_selected = "language_selected";
inline constexpr std::string_view LangNum = "LangNum";
inline constexpr std::string_view fake_loading_time_factor = "fake_loading_time_factor";
inline constexpr std::string_view tutorial = "tutorial";
inline constexpr std::string_view tut = "tut";
// consent, analytics and the date checker
inline constexpr std::string_view PlayerConsent = "PlayerConsent";
inline constexpr std::string_view consent = "consent";
inline constexpr std::string_view which_country = "which_country";
inline constexpr std::string_view Admob_ad_count = "Admob_ad_count";
inline constexpr std::string_view Vanta_ad_count = "Vanta_ad_count";
inline constexpr std::string_view Home_ad_count = "Home_ad_count";
inline constexpr std::string_view Reward_ad_count = "Reward_ad_count";
inline std::string level_fail_count(int level) { return "level_no_" + std::to_string(level) + "_fail_count"; }
inline constexpr std::string_view dev_rel = "dev_rel";
inline constexpr std::string_view NextYear = "NextYear";
inline constexpr std::string_view NextMonth = "NextMonth";
inline constexpr std::string_view NextDate = "NextDate";
}  // namespace key

namespace layer {
// The player, its guns and rockets: the fire ray, the aim marker and rocket flights pass it.
inline constexpr int shot_through = 8;
}  // namespace layer

namespace scene {
inline constexpr const char* preloading = "preloading";  // the start-up scene
inline constexpr const char* main_menu = "main_menu";
inline constexpr const char* level = "1";  // every level plays in this one scene
}  // namespace scene

}  // namespace fh
