#pragma once
// What the icon banner and the rotating icon share: the packaged catalogue read into their
// name and link lists, the downloaded icons merged over it, and the draw of a game to show
// that is not this game's own store page.
#include <string>
#include <vector>

namespace fh {

class World;
class Get_Data_From_Server;

struct PromotedGames {
    std::vector<std::string>& images;  // 17 sprite names, index 0 unused
    std::vector<std::string>& names;
    std::vector<std::string>& links;
};

// Reads the packaged catalogue (a data file) into names and links; logs and keeps what was
// there when it cannot be read.
void read_packaged_games(World& world, const std::string& text_file, PromotedGames games);
// Every slot whose icon was downloaded takes the downloaded icon, link and name.
void merge_downloaded_games(const Get_Data_From_Server* server, PromotedGames games);
// A slot in 1..count whose link is not this game's own page, drawn uniformly (the draw is
// repeated while it lands on the own page); 0 when every slot is the own page.
int draw_promoted_game(World& world, const std::vector<std::string>& links, int count = 16);

}  // namespace fh
