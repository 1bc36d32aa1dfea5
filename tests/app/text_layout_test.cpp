// Every label of every scene, and of the ads network's panels built in code, laid out (not
// drawn) in every language at 1280 x 720: its text stays inside its box, its box on the
// screen, and no two controls a player can see at once lie over each other unless the screen
// is made that way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/headless_runner.h"
#include "engine/ads/ads_panels.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "menus/level_selection_scroll.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Controls that lie over one another by design, each pair with its reason.
const std::set<std::string> overlaps_by_design = {
};

std::string path_of(const GameObject& o) {
    std::string p;
    for (const Transform* t = &o.transform(); t; t = t->parent()) p = "/" + t->game_object().name() + p;
    return p;
}

// The panel `o` belongs to: the child of its canvas's root that holds it.
const GameObject& panel_of(const GameObject& o) {
    const Transform* t = &o.transform();
    while (t->parent() && t->parent()->parent()) t = t->parent();
    return t->game_object();
}

// A panel without a backdrop (no picture behind it, nothing it holds over the whole screen)
// floats over the others: a notice, a caption, a banner.
bool floats(const GameObject& panel) {
    if (panel.get_component<Image>()) return false;
    std::vector<RectTransform*> parts;
    panel.get_components_in_children(parts, true);
    const Rect screen = panel.get_component_in_parent<Canvas>()->screen_rect();
    for (const RectTransform* r : parts)
        if (r->screen_rect().width * r->screen_rect().height >= 0.9f * screen.width * screen.height) return false;
    return true;
}

// The child of `above` that holds `o`.
const GameObject& branch(const GameObject& o, const GameObject& above) {
    const Transform* t = &o.transform();
    while (t->parent() != &above.transform()) t = t->parent();
    return t->game_object();
}

// Whether two things can be on screen at once. Everything of one panel can (hints, pointers
// and offers come and go over the playing HUD), except where the two lie in alternatives: the
// pages of a pager, the locked and unlocked faces of a button, which take the same place and
// show one at a time. A floating panel shows over any other.
bool shown_together(const GameObject& a, const GameObject& b) {
    const GameObject &pa = panel_of(a), &pb = panel_of(b);
    if (&pa != &pb) return floats(pa) || floats(pb);
    const GameObject* both = nullptr;
    for (const Transform* t = &a.transform(); t && !both; t = t->parent())
        for (const Transform* u = &b.transform(); u; u = u->parent())
            if (t == u) {
                both = &t->game_object();
                break;
            }
    const GameObject &ba = branch(a, *both), &bb = branch(b, *both);
    const RectTransform *ra = ba.get_component<RectTransform>(), *rb = bb.get_component<RectTransform>();
    const bool alternatives = ra && rb && ra->screen_rect() == rb->screen_rect() && (!ba.active_self() || !bb.active_self());
    return !alternatives;
}

bool holds(const GameObject& above, const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t == &above.transform()) return true;
    return false;
}

bool overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Where the fitted text's lines fall in the label's screen rectangle.
Rect ink(const Text& t, const FittedText& fit, float scale) {
    const Rect r = t.rect_transform()->screen_rect();
    const vec2 e = fit.extent * scale;
    // Anchors run upper, middle, lower rows of left, centre, right.
    const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const float x = r.x + (r.width - e.x) * static_cast<float>(column) / 2;
    const float y = r.y + (r.height - e.y) * static_cast<float>(2 - row) / 2;
    return {x, y, e.x, e.y};
}

bool inside(const Rect& in, const Rect& out) {
    constexpr float slack = 0.5f;
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.width <= out.x + out.width + slack &&
           in.y + in.height <= out.y + out.height + slack;
}

std::string show(const Rect& r) {
    std::ostringstream s;
    s << "x " << r.x << ".." << r.x + r.width << ", y " << r.y << ".." << r.y + r.height;
    return s.str();
}

class TextLayout : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        reset_process_statics();
        dir = fs::temp_directory_path() / ("fh_layout_" + std::to_string(::getpid()) + "_" + GetParam());
        fs::remove_all(dir);
        RunnerOptions o;
        o.headless = true;
        o.quiet = true;
        o.profile_dir = (dir / "profile").string();
        runner = std::make_unique<HeadlessRunner>(o);
        ASSERT_TRUE(runner->start([](World& w) { w.system<Screen>().set_size(1280, 720); }));
        const std::string scene = GetParam();
        if (scene == ads) {
            // The ads network's panels, which it builds in code over whatever scene is up: a
            // video with its title and countdown, and a banner, in the language of the moment
            // (the longest of their texts: a test ad's).
            world().system<SceneManager>().load_now("preloading");
            panels = std::make_unique<AdsPanels>(world());
            per_language = [this] {
                Localization& loc = world().system<Localization>();
                panels->show_fullscreen(std::string(loc.text("ad_rewarded_video")) + std::string(loc.text("ad_test_suffix")), "",
                                        {}, {});
                panels->set_countdown(loc.format("ad_reward_in", {"30"}));
                panels->show_banner(BannerPosition::BottomCenter, "", std::string(loc.text("ad_test_banner")));
            };
            per_language();
        } else {
            world().system<SceneManager>().load_now(scene);
        }
        runner->frame();
    }
    void TearDown() override {
        panels.reset();
        runner.reset();
        fs::remove_all(dir);
        reset_process_statics();
    }
    World& world() { return runner->world(); }

    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (GameObject* root : world().roots()) root->get_components_in_children(out, true);
        return out;
    }

    static constexpr const char* ads = "ads network";
    fs::path dir;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<AdsPanels> panels;
    std::function<void()> per_language;  // texts a scene sets in code for the language of the moment
};

TEST_P(TextLayout, EveryLabelFitsItsBoxInEveryLanguageAndNoControlsCollide) {
    Localization& loc = world().system<Localization>();
    std::vector<std::string> faults;
    std::vector<Text*> labels = all<Text>();
    // What a player sees and touches: controls (a slider with its handle) and labels' text in
    // every language.
    struct Item {
        const GameObject* object;
        Rect rect;
        bool control;
    };
    std::vector<Item> label_ink;
    ASSERT_FALSE(labels.empty());
    if (per_language) {
        ASSERT_TRUE(std::any_of(labels.begin(), labels.end(), [](const Text* t) {
            return path_of(t->game_object()) == "/ads_network/fullscreen/title";
        })) << "the ads network's panels are laid out";
    }
    for (const StringTable& table : loc.tables()) {
        ASSERT_TRUE(loc.set_language(table.code, false));
        if (per_language) per_language();
        for (Text* t : labels) {
            const RectTransform* rt = t->rect_transform();
            const Canvas* canvas = t->game_object().get_component_in_parent<Canvas>();
            if (!rt || !canvas) continue;
            const std::string words = t->key.empty() ? t->text
                                      : t->args.empty() ? std::string(loc.text(t->key))
                                                        : loc.format(t->key, t->args);
            if (words.empty()) continue;
            const FittedText fit = fit_text(words, rt->rect_size(), static_cast<float>(t->font_size), t->smallest_size());
            const std::string where = table.code + " " + path_of(t->game_object()) + " \"" + words + "\"";
            const Rect box = rt->screen_rect();
            if (!inside(ink(*t, fit, canvas->scale_factor()), box))
                faults.push_back(where + ": text " + show(ink(*t, fit, canvas->scale_factor())) + " outside its box " + show(box));
            else if (fit.cut && !t->key.empty())
                faults.push_back(where + ": cut to \"" + fit.text + "\" at size " + std::to_string(fit.size));
            label_ink.push_back({&t->game_object(), ink(*t, fit, canvas->scale_factor()), false});
            // The level strip is dragged sideways: its far buttons wait off the screen.
            const bool scrolls = t->game_object().get_component_in_parent<LevelSelectionScroll>();
            if (table.code == loc.tables().front().code && !scrolls && !inside(box, canvas->screen_rect()))
                faults.push_back(where + ": box " + show(box) + " off the screen");
        }
    }

    std::vector<Item> items;
    for (Button* b : all<Button>())
        if (b->rect_transform()) items.push_back({&b->game_object(), b->rect_transform()->screen_rect(), true});
    for (Slider* s : all<Slider>()) {
        if (s->rect_transform()) items.push_back({&s->game_object(), s->rect_transform()->screen_rect(), true});
        if (const RectTransform* h = s->handle_rect.get()) items.push_back({&s->game_object(), h->screen_rect(), true});
    }
    // Pictures that stand alone (a bar, an icon), not the backdrop of something.
    for (Image* i : all<Image>())
        if (i->rect_transform() && i->transform().children().empty() && !i->game_object().get_component<Selectable>() &&
            !i->game_object().transform().parent()->game_object().get_component<Selectable>())
            items.push_back({&i->game_object(), i->rect_transform()->screen_rect(), false});
    items.insert(items.end(), label_ink.begin(), label_ink.end());
    std::set<std::string> reported;
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t k = i + 1; k < items.size(); ++k) {
            const Item &a = items[i], &b = items[k];
            if (!a.control && !b.control) continue;
            if (a.object == b.object) continue;
            if (holds(*a.object, *b.object) || holds(*b.object, *a.object)) continue;  // a button's own label
            if (!shown_together(*a.object, *b.object) || !overlap(a.rect, b.rect)) continue;
            std::string pa = path_of(*a.object) + " " + show(a.rect), pb = path_of(*b.object) + " " + show(b.rect);
            if (pb < pa) std::swap(pa, pb);
            const std::string key = pa.substr(0, pa.find(' ')) + "|" + pb.substr(0, pb.find(' '));
            if (overlaps_by_design.count(key) || !reported.insert(key).second) continue;
            faults.push_back(pa + " overlaps " + pb);
        }

    std::string all_faults;
    for (const std::string& f : faults) all_faults += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all_faults;
}

INSTANTIATE_TEST_SUITE_P(Scenes, TextLayout, ::testing::Values("preloading", "main_menu", "1", "ads network"));

}  // namespace
}  // namespace fh
