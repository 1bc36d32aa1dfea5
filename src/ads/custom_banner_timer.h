#pragma once
// The promotion's icon banner: a bar that shows one promoted game (icon and name) at a time,
// a new one every 4 seconds, from the packaged catalogue with downloaded icons over it. The
// ads manager's banner events show and hide it; offline it stays hidden.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class Image;
class Text;
class Get_Data_From_Server;

class custom_banner_timer : public Component {
public:
    std::string MyTextFile = "promo/catalogue.txt";
    ObjectRef banner_obj;
    Ref<Image> icon;
    Ref<Text> game_name;
    std::vector<std::string> game_images;  // 17 sprite names (packaged icons), index 0 unused
    std::vector<std::string> game_names, games_links;
    int rand = 0;
    bool CanShowCustomBanner = true;
    bool Called = false;
    Ref<Get_Data_From_Server> server_script;
    ObjectRef ads_obj;

    static void bind(Binding<custom_banner_timer>& b);

    void awake();
    void on_enable();
    void start();
    void on_disable();

    void on_btn_banner();
    void close_btn_banner();
    void disable_all();
    void open_link();
    // The rotation stopped and the banner hidden; CanShowCustomBanner keeps its value.
    void stop_rotation();

private:
    Routine rotation();
};

}  // namespace fh
