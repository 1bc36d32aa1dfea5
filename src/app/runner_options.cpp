/*
 * Turns the command line into a RunnerOptions and tells the caller whether to go on. Each checker
 * returns an empty string to accept a value or a message to refuse it. Many options write straight
 * into the caller's struct while parsing; those that must tell "not given" from a real value go to
 * locals first and are copied once parsing has succeeded. Whatever stops the parse, help and
 * version included, arrives as one kind of exception and becomes an exit code.
 */
#include "app/runner_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdio>

#include "engine/core/portability.h"
#include "engine/services/device.h"

namespace fh {

const char* program_version() { return FH_VERSION; }

namespace {

std::string echoed(const std::string& text);

// A level number the game has, said plainly when it is not one (never a 309-digit echo).
std::string level_number(const std::string& text) {
    int level = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, level);
    // from_chars stops at the first character it cannot use, so `p == end` is what refuses "3x".
    // Empty text and numbers too big for an int are caught by `ec`, and only then is the range
    // looked at.
    if (ec == std::errc() && p == end && level >= 1 && level <= last_level) return "";
    return "levels are 1.." + std::to_string(last_level) + ", not " + echoed(text);
}

// What a person typed, short enough to echo.
std::string echoed(const std::string& text) { return text.size() > 12 ? text.substr(0, 12) + "..." : text; }

// A check that the option's text is a finite number in [lo, hi] (a whole one when `whole`),
// with a message a person can read; NaN and infinities are refused.
std::function<std::string(const std::string&)> within(double lo, double hi, bool whole = false) {
    // The bounds are captured by value because the checker is kept by the option and runs long
    // after within() has returned.
    return [lo, hi, whole](const std::string& text) -> std::string {
        double v = 0;
        const char* end = text.data() + text.size();
        const auto [p, ec] = from_chars_double(text.data(), end, v);
        // The whole text must be used up, so "5s" is no number. With `whole` set, 2.5 is refused
        // because its floor is 2.
        const bool number = ec == std::errc() && p == end && std::isfinite(v) && (!whole || v == std::floor(v));
        if (number && v >= lo && v <= hi) return "";
        char range[64];
        // Whole bounds are printed as integers because %g would show 1000000 as 1e+06.
        if (whole)
            std::snprintf(range, sizeof range, "%lld..%lld", static_cast<long long>(lo), static_cast<long long>(hi));
        else
            std::snprintf(range, sizeof range, "%g..%g", lo, hi);
        return std::string(whole ? "expected a whole number in " : "expected a number in ") + range + ", not " +
               echoed(text);
    };
}

}  // namespace

// Returns nothing when the run should go on, 0 after help or the version, and 2 when the command
// line is refused. Fields whose options are not given keep the values the caller put there. After
// a refusal `out` may be partly filled, so it is for use only when nothing is returned.
std::optional<int> parse_options(int argc, char** argv, RunnerOptions& out) {
    CLI::App app{"Fernhollow: a first-person sniper hunting game"};
    app.add_flag("--headless", out.headless, "Run without a window, at fixed 1/60 s frames");
    // The pointer is kept so that --level can exclude this option: a run starts from a scene or a
    // level, not both.
    auto* scene = app.add_option("--scene", out.scene, "Scene to load from data/scenes (default: the start-up scene)");
    app.add_option("--level", out.level, "Play this level straight away (1.." + std::to_string(last_level) + ")")
        ->check(level_number)
        ->excludes(scene);
    app.add_option("--frames", out.frames, "Frames to run headless (default: a level runs to its result)")
        ->check(within(0, max_frames, true));
    app.add_option("--max-seconds", out.max_seconds, "Game seconds a level may take before the run gives up (each level of a campaign)")
        ->check(within(0.01, max_run_seconds));
    app.add_option("--max-real-seconds", out.max_real_seconds,
                   "Real seconds a level (or a scene run) may take before a headless run gives up, whatever the game does with time (default 900, each level of a campaign)")
        ->check(within(0.01, max_run_seconds));
    app.add_option("--script", out.script, "Input script: lines of '<seconds> <verb> <args>'")->check(CLI::ExistingFile);
    app.add_flag("--autostart", out.autostart, "Tap the level's start control once the scene is up");
    app.add_flag("--autoplay", out.autoplay, "Let the pilot play, through the same input as a player");
    // The two options named here are looked up at once, so --level and --autoplay must be added
    // before this one.
    app.add_option("--levels", out.levels, "With --autoplay from the start-up scene: stop after this many level results")
        ->check(within(1, max_campaign_levels, true))
        ->excludes("--level")
        ->needs("--autoplay");
    app.add_option("--pilot-skill", out.pilot_skill, "How well the pilot plays")
        ->check(CLI::IsMember({"perfect", "good", "idle"}));
    app.add_option("--seed", out.seed, "Seed of the random generator");
    // Kept to ask after parsing whether the option was given at all, which an empty string alone
    // cannot tell.
    auto* profile = app.add_option("--profile", out.profile_dir, "Folder for the player's saved data (default: the user data folder)");
    auto* exp = app.add_option("--export-profile", out.export_profile,
                               "Write the profile (--profile, or the player's own) to this file and exit");
    // The file must exist already, which is not asked of the export's file because that one is to
    // be written.
    app.add_option("--import-profile", out.import_profile,
                   "Replace the profile by this file's, once it is checked, keeping the old one in the profile's kept/ folder, and exit")
        ->check(CLI::ExistingFile)
        ->excludes(exp);
    app.add_option("--data", out.data_dir, "Data folder (default: the packaged data)")->check(CLI::ExistingDirectory);
    app.add_option("--trace", out.trace_file, "Write a trace, one JSON object per line");
    app.add_flag("--quiet", out.quiet, "Do not echo the game's log lines");
    app.add_option("--language", out.language, "Show the game in this language for this run (en, de, fr, es, ru)");
    // Both tests are needed: find gives 0 for "=5", which has no key, and npos, which is also
    // above 0, when there is no '='. "KEY=" passes with an empty value.
    app.add_option("--set", out.settings, "Override a setting of data/settings.json for this run: KEY=VALUE")
        ->check([](const std::string& s) { return s.find('=') > 0 && s.find('=') != std::string::npos ? "" : "expected KEY=VALUE"; });
    app.add_flag("--offline", out.offline, "Run as if the network were unreachable");
    app.add_option("--today", out.today, "The UTC date the game sees, YYYY-MM-DD")->check([](const std::string& s) {
        return parse_calendar_date(s) ? std::string() : "expected a real date as YYYY-MM-DD";
    });
    app.add_flag("--bake-navmesh", out.bake_navmesh, "Write the navigation meshes built in this run into data/navmesh (tools/bake_navmeshes.py)");
    app.add_flag("--windowed", out.windowed, "Play in a window");
    app.add_flag("--fullscreen", out.fullscreen, "Play full screen");
    // The leading '!' makes this a negated flag: giving it stores false in the field, and leaving
    // it out changes nothing.
    app.add_flag("!--no-pause-on-focus-loss", out.pause_on_focus_loss, "Keep playing when the window loses focus");
    // Held as text because one option fills two fields; it is split into width and height after
    // parsing.
    std::string size;
    app.add_option("--size", size, "Window size, WxH")->check([](const std::string& s) {
        const std::size_t x = s.find('x');
        if (x == std::string::npos) return std::string("expected WxH");
        // The text is cut at the first 'x' and both sides are checked alone: "1280x720" gives
        // "1280" and "720", while "1280x720x2" leaves "720x2", which is refused. The side's own
        // message is dropped for one that names the whole form.
        const auto side = within(16, 16384, true);
        return side(s.substr(0, x)).empty() && side(s.substr(x + 1)).empty() ? std::string()
                                                                           : std::string("expected WxH, each 16..16384");
    });
    app.add_option("--screenshot", out.screenshot, "Write a PNG of the window and exit");
    app.add_option("--at", out.screenshot_at, "Game seconds before the screenshot")->check(within(0, 3600));
    app.add_option("--creature-mask", out.creature_mask, "With --screenshot: also write a PNG, white where creatures show")
        ->needs("--screenshot");
    std::string frame_cap;
    app.add_option("--frame-cap", frame_cap, "Frames a second at most, for this run: 30, 60, 120, 144 or unlimited (default: the saved setting, first the display's rate)")
        ->check(CLI::IsMember({"30", "60", "120", "144", "unlimited"}));
    // Two flags for one setting give three states: on, off, or neither, which leaves the field as
    // it was. Excluding each other keeps both from being set.
    bool no_vsync = false, vsync = false;
    auto* nv = app.add_flag("--no-vsync", no_vsync, "Do not wait for the display's refresh, for this run");
    app.add_flag("--vsync", vsync, "Wait for the display's refresh, for this run")->excludes(nv);
    app.add_flag("--frame-stats", out.frame_stats, "Print the window's frame times at exit");
    // Asking for the version ends the parse with an exception whose exit code is 0, so it leaves
    // through the catch below.
    app.set_version_flag("--version", std::string("fernhollow ") + program_version(), "Print the version and exit");
    // -1 lies outside the accepted 0..1 and so means "not given"; a sensitivity of 0 still counts
    // as a choice.
    float look = -1, scope = -1;
    app.add_option("--look-sensitivity", look, "Look sensitivity for this run, 0..1 (0.5: the usual)")
        ->check(within(0, 1));
    app.add_option("--scope-sensitivity", scope, "Sensitivity through the scope for this run, 0..1")
        ->check(within(0, 1));
    std::string quality;
    app.add_option("--quality", quality, "Picture quality for this run: high (shadows, anti-aliasing) or low")
        ->check(CLI::IsMember({"low", "high"}));
    float render_scale = -1;
    app.add_option("--render-scale", render_scale,
                   "Draw the world at this fraction of the window's size for this run, 0.5..1 (the UI stays sharp)")
        ->check(within(0.5, 1));
    bool invert = false, no_invert = false, captions = false, no_captions = false;
    auto* inv = app.add_flag("--invert-look", invert, "Drag up to look down, for this run");
    app.add_flag("--no-invert-look", no_invert, "Drag up to look up, for this run")->excludes(inv);
    auto* cap = app.add_flag("--captions", captions, "Write the announcer's lines on screen, for this run");
    app.add_flag("--no-captions", no_captions, "No captions, for this run")->excludes(cap);
    try {
        // An exception from here skips all the copying below. The empty folder check throws the
        // same family of exception, so it ends in exit code 2 like any other refusal.
        app.parse(argc, argv);
        // An empty folder would quietly mean the player's own profile.
        if (profile->count() > 0 && out.profile_dir.empty())
            throw CLI::ValidationError("--profile", "the profile folder may not be empty");
        if (look >= 0) out.look_sensitivity = look;
        if (scope >= 0) out.scope_sensitivity = scope;
        // The positive flag alone gives the value: --no-invert-look leaves `invert` false and
        // stores false, and with neither flag nothing is stored. Captions and vsync work the same
        // way.
        if (invert || no_invert) out.invert_look = invert;
        if (captions || no_captions) out.captions = captions;
        // Zero stands for no cap. stoi sees only the numbers in the option's list, since
        // "unlimited" is taken out first.
        if (!frame_cap.empty()) out.frame_cap = frame_cap == "unlimited" ? 0 : std::stoi(frame_cap);
        if (vsync || no_vsync) out.vsync = vsync;
        if (!quality.empty()) out.high_quality = quality == "high";
        // A plain test above zero is enough here because the smallest accepted scale is 0.5.
        if (render_scale > 0) out.render_scale = render_scale;
        if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &out.width, &out.height);
    } catch (const CLI::ParseError& e) {
        // Help and the version are answers; any other refusal is a usage error, which exits 2
        // like anything else the run needs and cannot have.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

}  // namespace fh
