/*
 * Builds and drives the widgets that ads are drawn with: a full-screen panel and a banner bar
 * under one canvas object. The first show call runs build, which creates both hidden and stores
 * references to the parts that change. Later calls fill in text and pictures and switch the panels
 * on or off. Button presses go to the callbacks given to show_fullscreen, so the decision to close
 * or count a click stays with the caller.
 */
#include "engine/ads/ads_panels.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace fh {
namespace {

// Above every canvas a scene may hold.
constexpr int ads_sort_order = 10000;

GameObject& widget(World& world, GameObject& parent, const char* name, vec2 anchor_min, vec2 anchor_max,
                   vec2 size_delta = vec2(0), vec2 position = vec2(0)) {
    GameObject& o = world.create_object(name, &parent.transform());
    auto& rt = o.add_component<RectTransform>();
    rt.anchor_min = anchor_min;
    rt.anchor_max = anchor_max;
    rt.size_delta = size_delta;
    rt.anchored_position = position;
    return o;
}

// Labels do not take touches, so the "X" that covers the close button leaves the press to the
// button beneath it.
Text& label(GameObject& o, int size, TextAnchor alignment) {
    auto& t = o.add_component<Text>();
    t.font_size = size;
    t.alignment = alignment;
    t.color = Color(1);
    t.raycast_target = false;
    return t;
}

struct AnchorBox {
    vec2 min, max, pivot;
};

// A strip of 90 units at an edge of the screen, stretched or centred.
AnchorBox banner_box(BannerPosition p) {
    // Both anchors and the pivot get the same point, so the bar's own corner or edge meets that of
    // the screen. TopRight gives (1, 1), BottomCenter (0.5, 0) and Center (0.5, 0.5).
    const bool top = p == BannerPosition::TopCenter || p == BannerPosition::TopLeft || p == BannerPosition::TopRight;
    const float y = p == BannerPosition::Center ? 0.5f : (top ? 1.f : 0.f);
    float x = 0.5f;
    if (p == BannerPosition::TopLeft || p == BannerPosition::BottomLeft) x = 0.f;
    if (p == BannerPosition::TopRight || p == BannerPosition::BottomRight) x = 1.f;
    return {{x, y}, {x, y}, {x, y}};
}

}  // namespace

// Does nothing while the root object exists, so each show call can start with it.
void AdsPanels::build() {
    if (root_.get()) return;
    GameObject& root = world_.create_object("ads_network");
    // The root has to outlive scene loads, because the stored references and an ad in progress
    // depend on its widgets.
    world_.keep_on_load(root);
    auto& canvas = root.add_component<Canvas>();
    canvas.sort_order = ads_sort_order;
    root_ = root.ref();

    GameObject& full = widget(world_, root, "fullscreen", vec2(0), vec2(1));
    auto& shade = full.add_component<Image>();  // takes every touch meant for the game below
    shade.color = Color(0.04f, 0.05f, 0.06f, 0.97f);
    GameObject& picture = widget(world_, full, "picture", vec2(0.1f, 0.12f), vec2(0.9f, 0.86f));
    auto& shown = picture.add_component<Image>();
    shown.preserve_aspect = true;
    full_picture_ = &shown;
    // The listener is added once and looks up on_click_ at the moment of the press, so the same
    // button serves each new ad. The close button works the same way.
    picture.add_component<Button>().add_listener([this] {
        if (on_click_) on_click_();
    });
    title_ = &label(widget(world_, full, "title", vec2(0, 0.88f), vec2(0.7f, 1)), 30, TextAnchor::MiddleLeft);
    countdown_ = &label(widget(world_, full, "countdown", vec2(0.7f, 0.88f), vec2(0.9f, 1)), 30, TextAnchor::MiddleRight);
    GameObject& close = widget(world_, full, "close", vec2(1, 1), vec2(1, 1), vec2(90, 90), vec2(-60, -60));
    close.add_component<Image>().color = Color(0.85f, 0.2f, 0.2f, 1);
    label(widget(world_, close, "label", vec2(0), vec2(1)), 40, TextAnchor::MiddleCenter).text = "X";
    close.add_component<Button>().add_listener([this] {
        if (on_close_) on_close_();
    });
    full.set_active(false);
    fullscreen_ = full.ref();

    GameObject& bar = widget(world_, root, "banner", vec2(0.5f, 0), vec2(0.5f, 0), vec2(728, 90));
    bar.add_component<Image>().color = Color(0.1f, 0.12f, 0.14f, 0.95f);
    auto& icon = widget(world_, bar, "picture", vec2(0), vec2(0), vec2(90, 90), vec2(45, 45)).add_component<Image>();
    icon.preserve_aspect = true;
    banner_picture_ = &icon;
    // With centred pivots the caption is 728 - 110 = 618 wide and moved 50 right, so it runs from
    // 105 to 723 and clears the picture, which takes up 0 to 90.
    banner_caption_ = &label(widget(world_, bar, "caption", vec2(0), vec2(1), vec2(-110, 0), vec2(50, 0)), 26,
                             TextAnchor::MiddleLeft);
    bar.set_active(false);
    banner_ = bar.ref();
}

void AdsPanels::show_fullscreen(const std::string& title, const std::string& picture, std::function<void()> on_close,
                                std::function<void()> on_click) {
    build();
    on_close_ = std::move(on_close);
    on_click_ = std::move(on_click);
    GameObject* full = fullscreen_.get();
    if (!full) return;
    title_.get()->text = title;
    full_picture_.get()->sprite = picture;
    full->set_active(true);
}

// Has no effect before the panel has been built, as countdown_ is still empty then.
void AdsPanels::set_countdown(const std::string& text) {
    if (Text* t = countdown_.get()) t->text = text;
}

// The widgets are hidden rather than destroyed, ready for the next ad.
void AdsPanels::hide_fullscreen() {
    on_close_ = nullptr;
    on_click_ = nullptr;
    if (GameObject* full = fullscreen_.get()) full->set_active(false);
}

void AdsPanels::show_banner(BannerPosition position, const std::string& picture, const std::string& caption) {
    build();
    GameObject* bar = banner_.get();
    if (!bar) return;
    const AnchorBox box = banner_box(position);
    // Set on each show, since the position may have changed since the last one; the bottom-centre
    // anchors from build are just a starting value. The size stays 728 by 90.
    auto* rt = bar->get_component<RectTransform>();
    rt->anchor_min = box.min;
    rt->anchor_max = box.max;
    rt->pivot = box.pivot;
    banner_caption_.get()->text = caption;
    banner_picture_.get()->sprite = picture;
    bar->set_active(true);
}

// Does not call build, so hiding a banner that was never shown creates nothing.
void AdsPanels::hide_banner() {
    if (GameObject* bar = banner_.get()) bar->set_active(false);
}

}  // namespace fh
