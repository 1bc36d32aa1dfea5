/*
 * Returns the game's static state to its starting values by calling the reset that each listed
 * class provides for itself. The classes keep the knowledge of their own fields, and this code
 * only holds the list of whom to call.
 */
#include "level/process_statics.h"

#include "ads/ad_manager.h"
#include "ads/custom_interstitial.h"
#include "ads/get_data_from_server.h"
#include "ads/links.h"
#include "ads/rate_us_panel.h"
#include "ads/read_date.h"
#include "creatures/animal_movement.h"
#include "creatures/bird_movement_1.h"
#include "creatures/enemy_spawner.h"
#include "effects/infinite_object.h"
#include "level/array_start_pos.h"
#include "level/game_data.h"
#include "level/game_manager.h"
#include "level/game_manager1.h"
#include "level/hud_fps.h"
#include "level/in_game_gui.h"
#include "menus/main_menu_1.h"
#include "weapon/bullet.h"
#include "weapon/bullet_manager.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/gun.h"
#include "weapon/gun_handdle.h"
#include "weapon/mouse_look.h"

namespace fh {

// The list is kept by hand: a class that gains static state needs a reset of its own and a call
// here, or its values carry over into the next level played in the same process. Each call also
// needs the class's full declaration, hence the long row of includes.
void reset_process_statics() {
    GameManager::reset_statics();
    array_start_pos::reset_statics();
    bird_movement_1::reset_statics();
    AnimalMovement::reset_statics();
    enemy_spawner::reset_statics();
    GameManager1::reset_statics();
    InGameGUI::reset_statics();
    HUDFPS::reset_statics();
    game_data::reset_statics();
    Gun::reset_statics();
    GunHanddle::reset_statics();
    MouseLook::reset_statics();
    bullet_manager::reset_statics();
    infinite_object::reset_statics();
    Bullet::reset_statics();
    golden_effect_controller::reset_statics();
    main_menu_1::reset_statics();
    AdManager::reset_statics();
    Get_Data_From_Server::reset_statics();
    Custom_Interstitial::reset_statics();
    links::reset_statics();
    read_date::reset_statics();
    rate_us_panel::reset_statics();
}

}  // namespace fh
