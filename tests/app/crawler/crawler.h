#pragma once
// A curious player with a fresh profile: from the start-up scene it presses every control it
// sees on every screen it reaches, lets each screen settle, and notes the dead ends it meets.
//
// A screen is what the player can tell apart: the scene, the panels up and the controls on
// view (a row of numbered twins, such as the level grid's buttons, counts as one kind; the icon
// banner and the reward buttons, which come and go with the ads network, count for none). The crawler plays on
// from wherever a press leaves it; to try a control on another screen it walks there by presses
// it has seen lead there, and when nothing is left within reach it starts the game again (with
// the saved data kept, or fresh when only the first run's screens are left). Besides the
// controls, a level's start panel offers two plays by the autoplay pilot (one to a win, one
// standing idle to a loss) and a full-screen ad offers sitting through it.
//
// After every step it checks what the player is left with: a control on view that a tap
// reaches (the icon banner, which only leads out of the game, does not count), and game time
// running unless a panel on view says why it stands (start, pause, shop, coin offer, ad). Once
// done it checks that from every screen reached a way back to the main menu is known within a
// bounded number of steps.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace fh {

class HeadlessRunner;
class World;
struct Control;

struct CrawlOptions {
    std::filesystem::path dir;  // the profile lives here
    int language = 1;           // the language the player picks on the first run (its place in the list)
    std::uint64_t seed = 1;
    int max_steps = 2500;       // the crawl's bound, whatever it finds
    int way_back = 8;           // steps within which the main menu must be reachable
};

struct Finding {
    std::string what;
    std::string screen;
    std::vector<std::string> steps;  // from the start of the run that met it
};

struct CrawlReport {
    int screens = 0;
    int steps = 0;     // presses, plays and ads sat through
    int presses = 0;
    int plays = 0;
    int ads_watched = 0;
    int runs = 0;      // starts of the game
    int untried = 0;   // actions left when the crawl's bound was reached
    std::vector<std::string> not_found_again;  // actions on a screen seen once and not come back to
    int longest_way_back = 0;
    std::uint64_t frames = 0;
    double game_seconds = 0;
    std::map<std::string, int> screens_by_language;  // screens reached while each language was on
    std::set<std::string> panels;                     // every panel seen on screen
    std::vector<Finding> findings;
};

class Crawler {
public:
    explicit Crawler(CrawlOptions options);
    ~Crawler();

    CrawlReport crawl();

private:
    enum class Kind { Press, PilotWins, PilotIdles, SitThroughAd };
    struct Action {
        explicit Action(Kind k, std::string path = {}) : kind(k), control(std::move(path)) {}
        Kind kind;
        std::string control;  // the path pressed
        bool tried = false;
        bool given_up = false;
        int absent = 0;       // times it was to be tried and was not on view
        int to = -2;          // the screen it led to last (quit: -1; not yet: -2)
        std::set<int> seen_to;
        std::map<int, int> missed;  // times it was taken to reach a screen and led elsewhere
    };
    struct Screen {
        std::string key;
        std::string scene;
        std::vector<Action> actions;
        std::vector<std::string> steps;  // how it was first reached
        bool dead = false;
        bool main_menu = false;
        bool seen_kept = false;  // also met in a run with saved data, not only on a first day
        int walks = 0;           // what coming back to it has cost
    };
    struct Plan {
        int action = -1;   // on the current screen
        int screen = -1;   // where the action aimed at is
        int target = -1;
        int expect = -1;   // where the first step should lead
    };

    // False when the game does not start at all.
    bool start_run(bool fresh);
    void end_run();
    World& world();
    void frame();
    // Frames until the screen stands still; false when the game quit.
    bool settle();
    bool quit() const;
    static std::vector<std::string> kinds_of(const std::vector<Control>& controls);
    std::string screen_key(const std::vector<Control>& controls) const;
    static int step_cost(const Action& a);
    int identify();
    struct Ways {
        std::vector<int> cost;
        std::vector<std::pair<int, int>> via;  // (screen, action) stepped from
        std::vector<std::pair<int, int>> steps_to(int screen) const;
    };
    Ways ways_from(int screen) const;
    // `fresh`: in a run that began with a fresh profile, which can still meet the first day's screens.
    Plan plan_from(int screen, bool fresh) const;
    std::vector<std::string> route_to(int screen) const;
    int priority(const Screen& s, const Action& a) const;
    void step(int screen, int action, const Plan& plan);
    bool perform(const Action& a);
    bool pilot_plays(bool to_win);
    void tap(vec2 at);
    std::string label(const Action& a) const;
    // After a step from `from` by `action` that led to `screen`.
    void check(int screen, int from, int action);
    void note(const std::string& what, int screen, int from = -1, int action = -1);
    void check_ways_back();

    CrawlOptions options_;
    std::unique_ptr<HeadlessRunner> runner_;
    std::vector<Screen> screens_;
    std::map<std::string, int> index_;
    std::vector<std::string> history_;  // this run's steps
    std::set<std::string> noted_;
    int start_of_[2] = {-1, -1};        // the first screen of a run with kept and with fresh data
    bool fresh_run_ = false;
    std::set<std::pair<std::string, int>> reached_in_;  // (language, screen)
    int finger_ = 50;
    CrawlReport report_;
};

}  // namespace fh
