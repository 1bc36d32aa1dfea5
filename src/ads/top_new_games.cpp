/*
 * Answers a press on the promotion button by opening a link, taken from the server component when
 * it has one to give.
 */
#include "ads/top_new_games.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "ads/links.h"
#include "engine/core/world.h"
#include "engine/services/link_opener.h"

namespace fh {

void Top_new_games::bind(Binding<Top_new_games>& b) {
    b.field("server_script", &Top_new_games::server_script);
    b.op<&Top_new_games::open_top_new_game>("open_top_new_game");
}

void Top_new_games::start() {
    if (!ads_allowed(world())) {
        game_object().set_active(false);
        return;
    }
    server_script = find_server_script(world());
}

void Top_new_games::open_top_new_game() {
    LinkOpener& opener = world().system<LinkOpener>();
    Get_Data_From_Server* server = server_script.get();
    const std::string link = server ? server->get_me_random_inst_link() : std::string();
    // Without a server or a link, more_games_link1 opens. A link to this game's own store page is
    // swapped for more_games_link, as the player already has this game.
    if (link.empty()) opener.open(links::more_games_link1.value());
    else opener.open(link == own_store_page(world()) ? links::more_games_link.value() : link);
}

FH_REGISTER_COMPONENT(Top_new_games);

}  // namespace fh
