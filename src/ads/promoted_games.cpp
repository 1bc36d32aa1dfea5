/*
 * Builds the lists of promoted games and picks one to show. The functions work on the caller's
 * vectors through the references in PromotedGames. Packaged data must be read before the
 * downloaded entries are merged, because both write the same slots and the later write wins.
 */
#include "ads/promoted_games.h"

#include <algorithm>

#include "ads/ads_access.h"
#include "ads/campaign_catalogue.h"
#include "ads/get_data_from_server.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/assets.h"

namespace fh {
namespace {

constexpr std::size_t slots = 17;

// Grows short lists and never shrinks longer ones. It runs before anything can fail, so callers
// can index slots 1 to 16 even when no catalogue was read.
void size_lists(PromotedGames g) {
    for (std::vector<std::string>* v : {&g.images, &g.names, &g.links})
        if (v->size() < slots) v->resize(slots);
}

}  // namespace

void read_packaged_games(World& world, const std::string& text_file, PromotedGames games) {
    size_lists(games);
    std::string text;
    try {
        text = world.system<Assets>().read_text(text_file);
    } catch (const std::exception& e) {
        log_line(std::string("packaged catalogue not read: ") + e.what());
        return;
    }
    const std::optional<CampaignCatalogue> c = parse_catalogue(text);
    if (!c) {
        log_line("packaged catalogue not read: " + text_file + " has too few entries");
        return;
    }
    for (std::size_t k = 1; k <= c->pairs; ++k) {
        games.names[k] = c->names[k];
        // An entry without an id still sets the name but leaves the existing link in place.
        if (!c->ids[k].empty()) games.links[k] = store_page(world, c->ids[k]);
    }
}

void merge_downloaded_games(const Get_Data_From_Server* server, PromotedGames games) {
    size_lists(games);
    if (!server || server->native_images.size() < slots) return;
    for (std::size_t k = 1; k < slots; ++k) {
        // An empty image marks a slot without a download; otherwise picture, link and name change
        // together so that they describe the same game.
        if (server->native_images[k].empty()) continue;
        games.images[k] = server->native_images[k];
        games.links[k] = server->native_links[k];
        games.names[k] = server->native_names[k];
    }
}

int draw_promoted_game(World& world, const std::vector<std::string>& links, int count) {
    // Index 0 is not drawable, so 17 links allow at most 16; an empty list gives -1, skips the
    // scan and returns 0.
    count = std::min(count, int(links.size()) - 1);
    const std::string own = own_store_page(world);
    bool any = false;
    for (int k = 1; k <= count; ++k) any = any || links[std::size_t(k)] != own;
    // Without this exit the loop below would never end when each slot holds the own page.
    if (!any) return 0;
    while (true) {
        const int k = world.random().range_int(1, count + 1);
        if (links[std::size_t(k)] != own) return k;
    }
}

}  // namespace fh
