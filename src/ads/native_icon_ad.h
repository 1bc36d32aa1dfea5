#pragma once
// A rotating icon of a promoted game, a new one every 3 seconds; offline it switches its own
// object off.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Image;
class Text;
class Get_Data_From_Server;

class native_icon_ad : public Component {
public:
    std::string MyTextFile = "promo/catalogue.txt";
    Ref<Image> icon;
    Ref<Text> game_name;
    std::vector<std::string> game_images, game_names, games_links;
    int rand = 0;
    Ref<Get_Data_From_Server> server_script;

    static void bind(Binding<native_icon_ad>& b);

    void on_enable();
    void on_disable() { stop_all_routines(); }
    void on_destroy() { stop_all_routines(); }

    void open_link();
    void open_sponsored_link();

private:
    Routine rotation();
};

}  // namespace fh
