#pragma once
// The game's own names, each written once: the tags scene objects carry, the messages sent by
// name and the keys of the player's saved data. Scene data, stored profiles and other
// components bind to these exact spellings, so code refers to them through here.
#include <string_view>

#include "engine/core/name.h"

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
}  // namespace tag

namespace msg {
// creatures and soldiers
inline const Name damage_is{"damage_is"};
inline const Name die_with_air_strike{"die_with_air_strike"};
inline const Name damage{"damage"};  // the air strike's last pass over target bodies
// an explosive barrel, from the bullet or rocket that sets it off
inline const Name explode{"explode"};
// the player
inline const Name kill_the_player{"kill_the_player"};
inline const Name use_medic_kit{"use_medic_kit"};
// the HUD object
inline const Name player_dead{"player_dead"};
inline const Name game_is_ended{"game_is_ended"};
inline const Name health_changes{"health_changes"};
inline const Name refresh_values{"refresh_values"};
inline const Name start_play{"start_play"};
// UI sounds on the main camera
inline const Name play_click_sound{"play_click_sound"};
inline const Name Click{"Click"};
inline const Name buy_Sound_click{"buy_Sound_click"};
inline const Name play_back_sound{"play_back_sound"};
inline const Name locked{"locked"};
inline const Name play_request_air_strike{"play_request_air_strike"};
// the voice player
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
}  // namespace msg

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
inline constexpr std::string_view sound_value = "sound_value";
inline constexpr std::string_view music_value = "music_value";
}  // namespace key

}  // namespace fh
