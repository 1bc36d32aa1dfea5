#pragma once
// The level builder: shows the chapter's environment, instantiates the level layout and its
// creatures, holds time still behind the start panel and starts play. It keeps the list of
// spawned creatures that the egg run draws from and that dying creatures leave.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace fh {

class InGameGUI;
class Text;
class array_start_pos;

class game_starter : public Component {
public:
    // ---- configuration ----
    Ref<InGameGUI> GuiScript;
    ObjectRef ingame_music;
    std::vector<ObjectRef> env_to_open;
    bool play_it_is = false;
    std::vector<TemplateRef> prefabs_enemy_objs;
    std::vector<TemplateRef> env_array;
    std::vector<ObjectRef> env_array_pos;
    Ref<Text> level_show_text;
    Ref<Text> goal_text;  // what the level asks for, on the start panel
    ObjectRef start_panel;
    std::vector<ObjectRef> start_objs;
    int Second_per_bird = 0;

    // ---- state ----
    Ref<InGameGUI> gui_script;
    bool is_game_started = false;
    bool once_called = false;
    int level_no = 0;
    ObjectRef ads_obj;
    ObjectRef player;
    ObjectRef obj;
    std::vector<ObjectRef> BirdsList;
    Ref<array_start_pos> pos_script;

    static void bind(Binding<game_starter>& b);

    void awake();
    void on_enable();
    void start();
    void update();

    void start_the_game();
    void SpawnChasingEnemies();
    void MakAllLionsGoBack();
    void level_spawn(GameObject* env);
    void show_ad_without_date_checker(int type);
    void show_ad_with_date_checker(int type);
    void Show_Banner(int) {}
    void Hide_Banner() {}

    bool holds_bird(const GameObject& bird) const;
    void remove_bird(const GameObject& bird);

private:
    void open_chapter_environment();
    int checked_level_no();
    GameObject* place_layout(const TemplateRef& layout);
    // Spawns one creature per valid element code; `on_spawn` finishes each one.
    template <class F>
    void spawn_creatures(const array_start_pos& layout, F&& on_spawn);
    void start_egg_run();
    void request_interstitial(int type, bool date_check);
    void show_goal();

    bool goal_shown = false;
};

}  // namespace fh
