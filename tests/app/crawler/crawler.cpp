#include "app/crawler/crawler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <tuple>

#include "app/crawler/screen_controls.h"
#include "app/headless_runner.h"
#include "app/pilot.h"
#include "app/ui_fingers.h"
#include "engine/core/game_object.h"
#include "engine/core/process_static.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/device.h"
#include "engine/services/localization.h"
#include "engine/ui/selectable.h"
#include "ads/reward_video_interface.h"
#include "level/game_names.h"

namespace fh {

namespace {

constexpr int settle_frames = 20;           // a screen stands still this long before it is read
constexpr int max_settle_frames = 60 * 20;  // one that never stands still is read after this
constexpr int dead_wait_frames = 60 * 3;    // one where nothing responds gets this long to come back
constexpr double max_play_seconds = 1000;   // real time a pilot's play may take
constexpr int max_ad_frames = 60 * 60;
constexpr int max_walks = 30;               // cost spent coming back to a screen before it is given up
constexpr int max_runs = 200;

const char* const ad_panel = "/ads_network/fullscreen";
const char* const ad_close = "/ads_network/fullscreen/close";
const char* const start_button = "/HUD/start_panel/start_button";
const char* const main_menu_play = "/Canvas/main_menu_panel/play_button";
const char* const won_panel = "/HUD/level_success_panel";
const char* const start_panel = "/HUD/start_panel";
const char* const air_strike_button = "/HUD/ingame_penel/air_strike_button";
const char* const store_back = "/HUD/store_panel/back_button";
const char* const lost_panel = "/HUD/level_fail_panel";
constexpr std::array loading_panels = {"/Canvas/loading_panel", "/HUD/loading_obj"};
// Panels that stop game time and show the player why.
constexpr std::array stand_still_panels = {"/HUD/start_panel", "/HUD/pause_panel", "/HUD/store_panel", "/HUD/Nec_Panel",
                                           ad_panel};

bool panel_up(World& w, const char* path) {
    const GameObject* o = w.find(path);
    return o && o->active_in_hierarchy();
}

// The icon banner only leads out of the game, to a store page; it stays up on many screens
// and tells none of them apart.
bool leads_out(const std::string& path) {
    return path.find("/promo_banner/") != std::string::npos || path.find("/ads_network/banner") != std::string::npos;
}

// Controls that come and go by themselves and tell no screen apart: the icon banner, and the
// reward buttons, which show only while a video is ready.
bool fleeting(const Control& c) {
    return leads_out(c.path) || (c.widget && c.widget->game_object().get_component<reward_video_interface>());
}

bool anything_responds(const std::vector<Control>& controls) {
    return std::any_of(controls.begin(), controls.end(), [](const Control& c) { return c.responds && !leads_out(c.path); });
}

std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 1;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        parts.push_back(path.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// "level_12" -> "level_"; empty when the name does not end in a number.
std::string numbered_stem(const std::string& name) {
    std::size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    return end == name.size() || end == 0 ? std::string() : name.substr(0, end);
}

// Paths that differ only in the number of numbered names ("level_1/unlocked", "level_2/unlocked").
bool twins(const std::string& a, const std::string& b) {
    const std::vector<std::string> pa = split_path(a), pb = split_path(b);
    if (pa.size() != pb.size()) return false;
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (pa[i] != pb[i] && (numbered_stem(pa[i]).empty() || numbered_stem(pa[i]) != numbered_stem(pb[i]))) return false;
    return true;
}

}  // namespace

Crawler::Crawler(CrawlOptions options) : options_(std::move(options)) {}

Crawler::~Crawler() { end_run(); }

World& Crawler::world() { return runner_->world(); }

void Crawler::frame() {
    runner_->frame();
    ++report_.frames;
    report_.game_seconds += world().time().delta;
}

bool Crawler::quit() const {
    const Device* device = runner_->world().find_system<Device>();
    return device && device->quit_requested();
}

bool Crawler::start_run(bool fresh) {
    end_run();
    if (fresh) std::filesystem::remove_all(options_.dir / "profile");
    RunnerOptions o;
    o.headless = true;
    o.quiet = true;
    o.seed = options_.seed;
    o.frames = 1 << 30;  // the crawler decides when a run is over
    o.max_real_seconds = 1e9;
    o.profile_dir = (options_.dir / "profile").string();
    // Every request filled, and the ads short: the crawl sits through many.
    o.settings = {"ads.fill_rate=1", "ads.load_seconds=0.5", "ads.interstitial_seconds=1", "ads.video_seconds=2"};
    runner_ = std::make_unique<HeadlessRunner>(o);
    fresh_run_ = fresh;
    ++report_.runs;
    history_.clear();
    if (!runner_->start()) {
        note("the game does not start", -1);
        runner_.reset();
        return false;
    }
    if (!settle()) {
        end_run();
        return true;
    }
    start_of_[fresh ? 1 : 0] = identify();
    return true;
}

void Crawler::end_run() {
    if (!runner_) return;
    runner_.reset();
    reset_process_statics();
}

// Settled: the controls on view and their places unchanged for a while, no loading bar, no
// slow motion. A screen where nothing responds is given a moment more before it counts.
bool Crawler::settle() {
    std::string last;
    int still = 0;
    for (int i = 0; i < max_settle_frames; ++i) {
        frame();
        if (quit()) return false;
        const std::vector<Control> controls = visible_controls(world());
        std::string look = world().system<SceneManager>().active_scene();
        for (const Control& c : controls)
            look += "|" + c.path + (c.responds ? "" : "!") + std::to_string(int(std::lround(c.centre.x / 4))) + "," +
                    std::to_string(int(std::lround(c.centre.y / 4)));
        const float scale = world().time().scale;
        const bool busy = (scale > 0 && scale < 1) ||
                          std::any_of(loading_panels.begin(), loading_panels.end(), [&](const char* p) { return panel_up(world(), p); });
        still = look == last && !busy ? still + 1 : 0;
        last = std::move(look);
        if (still >= settle_frames && (anything_responds(controls) || still >= settle_frames + dead_wait_frames)) break;
    }
    return true;
}

// The scene and the kinds of control on view; a row of three or more numbered twins under
// one parent (levels, chapters, packs) counts as one kind, whichever of them are on view.
// What a control is to the player: its path, with a row of three or more numbered twins
// under one parent (levels, chapters, packs) read as one kind, whichever of them are on view.
std::vector<std::string> Crawler::kinds_of(const std::vector<Control>& controls) {
    std::map<std::string, std::set<std::string>> twins;
    for (const Control& c : controls) {
        std::string parent;
        for (const std::string& part : split_path(c.path)) {
            if (const std::string stem = numbered_stem(part); !stem.empty()) twins[parent + "/" + stem].insert(part);
            parent += "/" + part;
        }
    }
    std::vector<std::string> kinds;
    for (const Control& c : controls) {
        std::string kind, parent;
        for (const std::string& part : split_path(c.path)) {
            const std::string stem = numbered_stem(part);
            const bool row = !stem.empty() && twins[parent + "/" + stem].size() >= 3;
            kind += "/" + (row ? stem + "*" : part);
            parent += "/" + part;
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// The scene, the panels up (so that an ad over the result and the same ad over the start
// panel are told apart by what lies under them) and the parts of them on view (the weapon
// card), the gun in hand on a level's start panel, and the kinds of control on view.
std::string Crawler::screen_key(const std::vector<Control>& controls) const {
    World& w = runner_->world();
    std::set<std::string> panels;
    for (const std::string& p : shown_panels(w, true))
        if (!leads_out(p + "/")) panels.insert(p.substr(p.rfind('/') + 1));
    for (const std::string& p : shown_sections(w)) panels.insert(p);
    // How the pilot's play of a level ends depends on the gun it is given.
    const bool start_panel = std::any_of(controls.begin(), controls.end(), [](const Control& c) { return c.path == start_button; });
    if (const GameObject* gun = w.find_with_tag(tag::gun); gun && start_panel) panels.insert("gun:" + gun->name());
    std::string key = w.system<SceneManager>().active_scene() + " [";
    for (const std::string& p : panels) key += " " + p;
    key += " ]";
    const std::vector<std::string> kinds = kinds_of(controls);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (!fleeting(controls[i])) seen.insert(kinds[i] + (controls[i].responds ? "" : " (covered)"));
    for (const std::string& k : seen) key += " " + k;
    return key;
}

int Crawler::identify() {
    const std::vector<Control> controls = visible_controls(world());
    const std::string key = screen_key(controls);
    auto [it, added] = index_.emplace(key, int(screens_.size()));
    const int i = it->second;
    if (!added && !fresh_run_) screens_[i].seen_kept = true;
    if (added) {
        Screen s;
        s.key = key;
        s.scene = world().system<SceneManager>().active_scene();
        s.steps = history_;
        s.seen_kept = !fresh_run_;
        const auto has = [&](const char* path) {
            return std::any_of(controls.begin(), controls.end(), [&](const Control& c) { return c.path == path && c.responds; });
        };
        s.main_menu = has(main_menu_play);
        if (has(start_button)) {
            s.actions.emplace_back(Kind::PilotWins);
            s.actions.emplace_back(Kind::PilotIdles);
        }
        if (has(ad_close)) s.actions.emplace_back(Kind::SitThroughAd);
        screens_.push_back(std::move(s));
        ++report_.screens;
    }
    // A control that comes on view later on a known screen is one more to try there, unless
    // it is one more of a row of twins already tried there (a level opened on the grid).
    std::vector<Action>& actions = screens_[i].actions;
    const std::vector<std::string> kinds = kinds_of(controls);
    for (std::size_t c = 0; c < controls.size(); ++c) {
        const std::string& path = controls[c].path;
        if (std::any_of(actions.begin(), actions.end(), [&](const Action& a) { return a.control == path; })) continue;
        if (!added && kinds[c].find('*') != std::string::npos &&
            std::any_of(actions.begin(), actions.end(), [&](const Action& a) { return twins(a.control, path); }))
            continue;
        actions.emplace_back(Kind::Press, path);
    }
    for (const std::string& p : shown_panels(world())) report_.panels.insert(p);
    const std::string language = world().system<Localization>().language();
    if (reached_in_.insert({language, i}).second) ++report_.screens_by_language[language];
    return i;
}

// The player's own language first. Other languages, and other guns (buying one or taking it
// on), come last: the crawl keeps to the language and the rifle the player starts with until
// everything else has been tried, since either changes what much of the game looks like, and
// the pilot plays to a win with the rifle. A weapon's video counts towards it and takes it
// only at the third, more than the crawl watches.
int Crawler::priority(const Screen& s, const Action& a) const {
    if (a.kind != Kind::Press) return 1;
    const std::string leaf = a.control.substr(a.control.rfind('/') + 1);
    if (a.control.find("/languages_panel/") != std::string::npos && leaf.starts_with("lang_"))
        return leaf == "lang_" + std::to_string(options_.language) ? 0 : 2;
    const bool other_card = s.key.find("Weapon_Selection/weapon_") != std::string::npos &&
                            s.key.find("Weapon_Selection/weapon_1 ") == std::string::npos;
    if (other_card && (leaf == "next_button" || leaf == "buy_button")) return 2;
    return 1;
}

// What a step costs the crawl: a level played through is worth many presses.
int Crawler::step_cost(const Action& a) {
    switch (a.kind) {
        case Kind::PilotWins:
        case Kind::PilotIdles: return 10;
        case Kind::SitThroughAd: return 3;
        case Kind::Press: return 1;
    }
    return 1;
}

// The ways seen from a screen to every other: a step costs its own cost where it led last,
// three times that where it led once before but not last time (it may again), and more for
// every time it was taken to go there and did not. `via[s]` is the step into s.
Crawler::Ways Crawler::ways_from(int from) const {
    const int n = int(screens_.size());
    Ways w;
    w.cost.assign(n, 1 << 30);
    w.via.assign(n, {-1, -1});
    std::vector<bool> done(n, false);
    w.cost[from] = 0;
    for (;;) {
        int s = -1;
        for (int i = 0; i < n; ++i)
            if (!done[i] && w.cost[i] < (1 << 30) && (s < 0 || w.cost[i] < w.cost[s])) s = i;
        if (s < 0) break;
        done[s] = true;
        if (screens_[s].dead) continue;
        const std::vector<Action>& actions = screens_[s].actions;
        for (int a = 0; a < int(actions.size()); ++a) {
            if (!actions[a].tried) continue;
            for (const int to : actions[a].seen_to) {
                if (to < 0) continue;
                const auto missed = actions[a].missed.find(to);
                const int times = missed == actions[a].missed.end() ? 0 : missed->second;
                // Walking goes the way the player's own choices go (their language, say).
                const int own = priority(screens_[s], actions[a]) < 2 ? 1 : 5;
                const int cost = w.cost[s] + own * step_cost(actions[a]) * (to == actions[a].to ? 1 : 3 + 10 * times);
                if (cost < w.cost[to]) {
                    w.cost[to] = cost;
                    w.via[to] = {s, a};
                }
            }
        }
    }
    return w;
}

std::vector<std::pair<int, int>> Crawler::Ways::steps_to(int to) const {
    std::vector<std::pair<int, int>> out;
    for (int s = to; via[s].first >= 0; s = via[s].first) out.push_back(via[s]);
    std::reverse(out.begin(), out.end());
    return out;
}

// The nearest action still to try, and the first step towards it.
Crawler::Plan Crawler::plan_from(int here, bool fresh) const {
    const Ways ways = ways_from(here);
    Plan best;
    std::tuple<int, int> best_score{1 << 30, 1 << 30};
    for (int s = 0; s < int(screens_.size()); ++s) {
        if (ways.cost[s] >= (1 << 30) || screens_[s].dead || (!fresh && !screens_[s].seen_kept)) continue;
        const std::vector<Action>& actions = screens_[s].actions;
        for (int a = 0; a < int(actions.size()); ++a) {
            if (actions[a].tried || actions[a].given_up) continue;
            const std::tuple<int, int> score{priority(screens_[s], actions[a]), ways.cost[s]};
            if (score < best_score) {
                best_score = score;
                if (s == here) {
                    best = {a, s, a, -1};
                } else {
                    const std::vector<std::pair<int, int>> way = ways.steps_to(s);
                    best = {way.front().second, s, a, way.size() > 1 ? way[1].first : s};
                }
            }
        }
    }
    return best;
}

// The shortest way seen from the start of the game to a screen, as the steps a player takes.
std::vector<std::string> Crawler::route_to(int screen) const {
    for (const int start : {start_of_[1], start_of_[0]}) {
        if (start < 0) continue;
        const Ways ways = ways_from(start);
        if (ways.cost[screen] >= (1 << 30)) continue;
        std::vector<std::string> out;
        for (const auto& [s, a] : ways.steps_to(screen)) out.push_back(label(screens_[s].actions[a]));
        return out;
    }
    return screens_[screen].steps;
}

std::string Crawler::label(const Action& a) const {
    switch (a.kind) {
        case Kind::Press: return a.control;
        case Kind::PilotWins: return "(START, AIR and the pilot play the level to a win)";
        case Kind::PilotIdles: return "(nobody plays: the level runs to a loss)";
        case Kind::SitThroughAd: return "(the ad plays to its end)";
    }
    return {};
}

// To a win: START, then AIR (it brings down every creature, which wins a level of the first
// chapter at once; with no strikes left it opens the shop, which BACK closes again), and the
// pilot plays whatever is left. To a loss: START, and nobody plays.
bool Crawler::pilot_plays(bool to_win) {
    Pilot pilot(to_win ? PilotSkill::Perfect : PilotSkill::Idle, options_.seed);
    const int loads = world().system<SceneManager>().loads();
    const double until = world().time().real + max_play_seconds;
    enum { Air, Shop, Playing } stage = to_win ? Air : Playing;
    int frozen = 0;
    while (!panel_up(world(), won_panel) && !panel_up(world(), lost_panel)) {
        if (quit()) return false;
        if (world().system<SceneManager>().loads() != loads || world().time().real > until) break;
        // Something over the level that the pilot does not answer: the play is over.
        frozen = world().time().scale == 0 && !panel_up(world(), start_panel) ? frozen + 1 : 0;
        if (frozen > 60 * 5 && stage == Playing) break;
        pilot.drive(world());
        if (stage != Playing && !panel_up(world(), start_panel) && world().time().frame % 10 == 0) {
            if (stage == Air && panel_up(world(), air_strike_button)) {
                tap(*screen_centre(world(), air_strike_button));
                stage = Shop;
            } else if (stage == Shop) {
                if (panel_up(world(), store_back)) tap(*screen_centre(world(), store_back));
                stage = Playing;
            }
        }
        frame();
    }
    pilot.drive(world());  // it sees the result and lifts its fingers
    return true;
}

void Crawler::tap(vec2 at) {
    Input& input = world().system<Input>();
    finger_ = finger_ >= 99 ? 50 : finger_ + 1;
    input.touch_down(finger_, at);
    input.touch_up(finger_, at);
}

void Crawler::check(int screen, int from, int action) {
    const std::vector<Control> controls = visible_controls(world());
    if (!anything_responds(controls)) {
        screens_[screen].dead = true;
        note("nothing on screen responds to a tap", screen, from, action);
        end_run();
        return;
    }
    if (world().time().scale == 0 &&
        std::none_of(stand_still_panels.begin(), stand_still_panels.end(), [&](const char* p) { return panel_up(world(), p); }))
        note("game time stands still and no panel on screen says why", screen, from, action);
}

void Crawler::note(const std::string& what, int screen, int from, int action) {
    const std::string key = screen >= 0 ? screens_[screen].key : std::string();
    if (!noted_.insert(what + "\n" + key).second) return;
    std::vector<std::string> steps = from >= 0 ? route_to(from) : screen >= 0 ? route_to(screen) : history_;
    if (from >= 0 && action >= 0) steps.push_back(label(screens_[from].actions[action]));
    report_.findings.push_back({what, key, std::move(steps)});
}

void Crawler::step(int here, int action, const Plan& plan) {
    const bool walking = plan.screen != here || plan.target != action;
    if (walking) {
        Screen& target = screens_[plan.screen];
        target.walks += step_cost(screens_[here].actions[action]);
        if (target.walks > max_walks)
            for (Action& left : target.actions) left.given_up = true;
    }
    const Action a = screens_[here].actions[action];
    if (a.kind == Kind::Press) {
        const std::vector<Control> controls = visible_controls(world());
        auto c = std::find_if(controls.begin(), controls.end(), [&](const Control& o) { return o.path == a.control; });
        if (c == controls.end() && walking) {
            // On the way somewhere, a twin does as well (the level grid slides its buttons
            // along as levels open).
            c = std::find_if(controls.begin(), controls.end(),
                             [&](const Control& o) { return o.responds && twins(o.path, a.control); });
        }
        if (c == controls.end()) {
            // Not on view this time (a reward button waits for its video): forget the way it
            // led, and count against it the walk it was part of.
            Action& gone = screens_[here].actions[action];
            if (gone.tried) gone.to = -2;
            else if (++gone.absent >= 3) gone.given_up = true;
            if (plan.expect >= 0) ++gone.missed[plan.expect];
            return;
        }
        tap(c->centre);
        ++report_.presses;
    }
    history_.push_back(label(a));
    ++report_.steps;
    bool alive = true;
    if (a.kind == Kind::PilotWins || a.kind == Kind::PilotIdles) {
        ++report_.plays;
        alive = pilot_plays(a.kind == Kind::PilotWins);
    } else if (a.kind == Kind::SitThroughAd) {
        ++report_.ads_watched;
        for (int i = 0; i < max_ad_frames && alive && panel_up(world(), ad_panel); ++i) {
            frame();
            alive = !quit();
        }
    }
    alive = alive && settle();
    screens_[here].actions[action].tried = true;
    if (!alive) {
        screens_[here].actions[action].to = -1;
        screens_[here].actions[action].seen_to.insert(-1);
        end_run();
        return;
    }
    const int to = identify();
    Action& done = screens_[here].actions[action];
    if (plan.expect >= 0 && to != plan.expect) ++done.missed[plan.expect];
    done.to = to;
    done.seen_to.insert(to);
    check(to, here, action);
}

// From every screen left by some step, the main menu within `way_back` steps, by the steps seen.
void Crawler::check_ways_back() {
    const int n = int(screens_.size());
    for (int s = 0; s < n; ++s) {
        const Screen& screen = screens_[s];
        // A screen with actions never tried may have its way back among them.
        if (screen.dead || std::any_of(screen.actions.begin(), screen.actions.end(), [](const Action& a) { return !a.tried; }))
            continue;
        std::vector<int> distance(n, -1);
        std::deque<int> queue{s};
        distance[s] = 0;
        int found = -1;
        while (!queue.empty() && found < 0) {
            const int at = queue.front();
            queue.pop_front();
            if (screens_[at].main_menu) {
                found = distance[at];
                break;
            }
            for (const Action& a : screens_[at].actions)
                for (const int to : a.seen_to)
                    if (to >= 0 && distance[to] < 0) {
                        distance[to] = distance[at] + 1;
                        queue.push_back(to);
                    }
        }
        if (found >= 0 && found <= options_.way_back) {
            report_.longest_way_back = std::max(report_.longest_way_back, found);
            continue;
        }
        note("no way back to the main menu within " + std::to_string(options_.way_back) + " steps", s);
    }
}

CrawlReport Crawler::crawl() {
    report_ = {};
    bool started = start_run(true);
    while (started && report_.steps < options_.max_steps && report_.runs < max_runs) {
        if (!runner_) {
            // Nothing left within reach: the game again, with the saved data if that leads
            // somewhere new, else as on the first day.
            const bool kept_useful = start_of_[0] < 0 || plan_from(start_of_[0], false).target >= 0;
            const bool fresh_useful = start_of_[1] >= 0 && plan_from(start_of_[1], true).target >= 0;
            if (!kept_useful && !fresh_useful) break;
            started = start_run(!kept_useful);
            continue;
        }
        const int here = identify();
        const Plan plan = plan_from(here, fresh_run_);
        if (plan.target < 0) {
            end_run();
            continue;
        }
        step(here, plan.action, plan);
    }
    end_run();
    check_ways_back();
    for (const Screen& s : screens_) {
        if (s.dead) continue;
        for (const Action& a : s.actions) {
            report_.untried += !a.tried && !a.given_up;
            if (!a.tried && a.given_up) report_.not_found_again.push_back(label(a));
        }
    }
    return report_;
}

}  // namespace fh
