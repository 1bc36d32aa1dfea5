/*
 * Resumes the promotion's downloads in order when its screen starts: only the catalogue while its
 * links are missing, otherwise the icon and the pictures.
 */
#include "ads/server_calling.h"

#include "ads/ads_access.h"
#include "ads/get_data_from_server.h"
#include "engine/core/world.h"

namespace fh {

void ServerCalling::bind(Binding<ServerCalling>& b) { b.field("server_script", &ServerCalling::server_script); }

void ServerCalling::start() {
    server_script = find_server_script(world());
    Get_Data_From_Server* server = server_script.get();
    if (!server) return;
    if (!server->LinksGot) {
        server->start_catalogue_download();
        return;
    }
    if (!server->NativeIconGot) server->start_icon_download();
    // Tested apart from the icon, so one start can launch both downloads.
    if (Get_Data_From_Server::inst_counter < 2) server->start_picture_download();
}

FH_REGISTER_COMPONENT(ServerCalling);

}  // namespace fh
