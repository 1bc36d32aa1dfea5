#pragma once
// The command line of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fh {

struct RunnerOptions {
    bool headless = false;
    std::string scene;        // empty: the start-up scene
    int level = 0;            // > 0: straight into this level, as if chosen in the menu
    int frames = -1;          // < 0: a level runs to its result, a scene for one second
    float max_seconds = 900;  // a level run gives up after this much game time
    float max_real_seconds = 900;  // any headless run ends after this much real time, whatever game time does
    std::string script;       // input script file
    bool autostart = false;   // tap the level's start control once the scene is up
    bool autoplay = false;    // the pilot plays
    int levels = 0;           // > 0: a run through the menus ends after this many level results
    std::string pilot_skill = "perfect";
    std::uint64_t seed = 1;
    std::string profile_dir;  // empty: the user data folder
    std::string data_dir;     // empty: the packaged data folder
    std::string trace_file;
    bool quiet = false;       // no log lines on stderr
    std::string language;     // a language code for this run only; empty: the saved choice
    std::vector<std::string> settings;  // "KEY=VALUE" overrides of data/settings.json
    bool offline = false;     // the network is unreachable
    std::string today;        // "YYYY-MM-DD": the UTC date the game sees
    bool bake_navmesh = false;  // write every navigation mesh built into the baked folder

    // Instead of a run: the profile written to this file, or replaced by it.
    std::string export_profile, import_profile;

    // Windowed game.
    bool windowed = false;    // a window even where fullscreen would be the default
    bool fullscreen = false;
    bool pause_on_focus_loss = true;  // false: keep playing for this run; true: the saved setting
    int width = 1280, height = 720;
    std::string screenshot;   // write a PNG after `screenshot_at` seconds of game time, then exit
    float screenshot_at = 3;
    std::string creature_mask;  // with `screenshot`: also a PNG, white where creatures show
    bool frame_stats = false;  // print the frame times when the window closes

    // Desk settings for this run only, over the saved ones (unset: the saved setting).
    std::optional<int> frame_cap;  // frames a second at most; 0: unlimited; < 0: the display's rate
    std::optional<bool> vsync;
    std::optional<float> look_sensitivity, scope_sensitivity;  // 0..1
    std::optional<bool> invert_look, captions;
    std::optional<bool> high_quality;  // --quality high|low: shadows and anti-aliasing, or neither
    std::optional<float> render_scale;  // 0.5..1: the world drawn at this fraction of the window
};

// Parses argv. Returns the exit code when the program should stop at once (help, bad
// arguments), having printed what to say.
std::optional<int> parse_options(int argc, char** argv, RunnerOptions& out);

// The ranges of the run's numbers on the command line.
inline constexpr double max_frames = 100'000'000;           // about 19 days of 1/60 s frames
inline constexpr double max_run_seconds = 7 * 24 * 3600.0;  // a week, game or real
inline constexpr double max_campaign_levels = 100'000;

// Four chapters of 21 levels.
inline constexpr int last_level = 84;


// The program's version, as --version prints it.
const char* program_version();

}  // namespace fh
