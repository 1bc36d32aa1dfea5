/*
 * Runs the game from its options: builds the world, loads a scene, steps frames until an end
 * condition holds, and reports the outcome as one line and an exit code. start installs the
 * systems, then sets up script and pilots, and loads the first scene last. Each frame feeds input
 * first and then steps the world. A trace listener counts the level results and notes when the
 * last one came, and finished measures its time limits from there. run ties these together and
 * returns 0, or 1 when it gave up waiting for a result, or 2 on a failure.
 */
#include "app/headless_runner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/flow_pilot.h"
#include "app/level_shortcut.h"
#include "app/pilot.h"
#include "app/script_driver.h"
#include "app/services_setup.h"
#include "app/ui_fingers.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/desktop_settings.h"
#include "engine/services/localization.h"
#include "engine/services/device.h"
#include "engine/services/pref_store.h"
#include "engine/services/profile.h"
#include "engine/ui/desktop_controls.h"
#include "engine/ui/gui.h"
#include "level/game_names.h"
#include "menus/main_menu_1.h"

namespace fh {

// While a trace is written, every log line is in it too.
struct HeadlessRunner::LogToTrace {
    explicit LogToTrace(World& world)
        : sink([&world](std::string_view line) { trace(world, "log", {{"text", std::string(line)}}); }) {}
    LogSink sink;
};

namespace {

// Command-line choices stand over the saved desk settings for this run.
void override_desk_settings(World& w, const RunnerOptions& o) {
    DesktopSettings& settings = w.system<DesktopSettings>();
    const auto over = [&](DesktopSetting s, float v) { settings.override_for_run(s, v); };
    // Options that were not given leave the saved value alone.
    if (o.look_sensitivity) over(DesktopSetting::LookSensitivity, *o.look_sensitivity);
    if (o.scope_sensitivity) over(DesktopSetting::ScopeSensitivity, *o.scope_sensitivity);
    if (o.invert_look) over(DesktopSetting::InvertLook, *o.invert_look ? 1.f : 0.f);
    if (o.captions) over(DesktopSetting::Captions, *o.captions ? 1.f : 0.f);
    if (o.high_quality) over(DesktopSetting::HighQuality, *o.high_quality ? 1.f : 0.f);
    if (o.render_scale) over(DesktopSetting::RenderScale, *o.render_scale);
    // Windowed wins when both are asked for; with neither, the saved choice stands.
    if (o.windowed) over(DesktopSetting::FullScreen, 0);
    else if (o.fullscreen) over(DesktopSetting::FullScreen, 1);
    if (!o.pause_on_focus_loss) over(DesktopSetting::PauseOnFocusLoss, 0);
    if (o.frame_cap) over(DesktopSetting::FrameCap, static_cast<float>(DesktopSettings::frame_cap_choice(*o.frame_cap)));
    if (o.vsync) over(DesktopSetting::VSync, *o.vsync ? 1.f : 0.f);
}

// A player whose progress is not being saved sees so on screen, every frame, until it is. Part
// of the frame's immediate GUI pass, so the frame that is drawn carries it.
class SavingNotice : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::gui;
    explicit SavingNotice(World& world) : WorldSystem(world) {}

    void on_gui() override {
        const PrefStore& prefs = world().system<PrefStore>();
        if (prefs.saving() == PrefStore::Saving::Saved) return;
        Gui& gui = world().system<Gui>();
        // The label is placed in screen pixels, so the matrix is reset for it and put back for
        // whoever draws next. At a width of 1280 the label is 1240 wide, with 20 free on each
        // side.
        const mat4 kept = gui.matrix;
        gui.matrix = mat4(1);
        GuiStyle style;
        style.font_size = 22;
        style.text_color = Color(1, 0.85f, 0.3f, 1);
        style.alignment = TextAnchor::UpperCenter;
        style.word_wrap = true;
        const float width = static_cast<float>(world().system<Screen>().width());
        gui.label({20, 8, width - 40, 60}, "Your progress is not being saved: " + prefs.saving_problem(), style);
        gui.matrix = kept;
    }
};

// A script is read up to a size no hand-written or generated script comes near, so a device
// or an endless pipe named by mistake ends the start-up with a message.
constexpr std::size_t max_script_bytes = 1 << 20;
// Counted in bytes without the newline; a line of exactly 4096 passes.
constexpr std::size_t max_script_line = 4096;

std::string read_script(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the script " + file + " cannot be read");
    // One byte over the limit is asked for: a file of 1048576 bytes or less fits, and a larger one
    // gives itself away with 1048577 read, without being read to its end.
    std::string text(max_script_bytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > max_script_bytes)
        throw std::runtime_error("the script " + file + " is larger than " + std::to_string(max_script_bytes >> 20) + " MiB");
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        // A last line without a newline has no end to find; taking the text size instead gets it
        // checked too and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > max_script_line)
            throw std::runtime_error(file + ":" + std::to_string(line) + ": a line longer than " +
                                     std::to_string(max_script_line) + " characters");
        start = end + 1;
    }
    return text;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

}  // namespace

HeadlessRunner::HeadlessRunner(const RunnerOptions& options) : options_(options) {}

HeadlessRunner::~HeadlessRunner() {
    // The log sink refers to the world, so it has to go first.
    log_to_trace_.reset();
    world_.reset();
}

// Returns false after a message on standard error; the caller must not go on to step frames then.
bool HeadlessRunner::start(const std::function<void(World&)>& before_load) {
    set_log_to_stderr(!options_.quiet);
    world_ = std::make_unique<World>(options_.seed);
    World& w = *world_;
    w.add_system<Assets>(options_.data_dir.empty() ? Assets::default_root() : std::filesystem::path(options_.data_dir));
    Trace& trace_system = w.add_system<Trace>();
    if (!options_.trace_file.empty()) {
        // Opened before the services are installed, so what they log is in the trace.
        if (!trace_system.open(options_.trace_file)) {
            std::fprintf(stderr, "fernhollow: cannot write the trace %s\n", options_.trace_file.c_str());
            return false;
        }
        log_to_trace_ = std::make_unique<LogToTrace>(w);
    }
    trace_system.listen([this](std::string_view event, std::initializer_list<TraceField> fields) {
        if (event != "result") return;
        const TraceValue* won = find_field(fields, "won");
        // A result event with no boolean won counts as a loss.
        const bool win = won && std::holds_alternative<bool>(*won) && std::get<bool>(*won);
        // The test asks whether a result was kept, not whether it was a win. The first one stays
        // for the report, so a loss followed by a won retry still reads as lost, while results_
        // and wins_ go on counting.
        if (!result_) result_ = win;
        ++results_;
        wins_ += win;
        result_real_time_ = world_->time().real;
        result_game_time_ = world_->time().now;
    });
    const std::filesystem::path profile =
        options_.profile_dir.empty() ? default_profile_dir() : std::filesystem::path(options_.profile_dir);
    w.add_system<PrefStore>(profile / "prefs.db");
    // After the GUI system, whose pass begins by clearing the frame's commands.
    w.system<Gui>();
    w.add_system<SavingNotice>();
    try {
        install_services(w, options_, profile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fernhollow: %s\n", e.what());
        return false;
    }
    override_desk_settings(w, options_);
    // The desk's keys work the on-screen controls in every front end: a script's `key` verb
    // reaches the game the way a key pressed in the window does.
    w.system<DesktopControls>();
    if (!options_.script.empty()) {
        try {
            // Read and parsed before a scene loads, so a mistake in the script ends the start-up
            // with its message.
            script_ = std::make_unique<ScriptDriver>(parse_script(read_script(options_.script), options_.script));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fernhollow: %s\n", e.what());
            return false;
        }
    }
    if (!options_.language.empty() && !w.system<Localization>().set_language(options_.language, false)) {
        std::fprintf(stderr, "fernhollow: no string table for the language %s\n", options_.language.c_str());
        return false;
    }
    if (options_.autoplay) {
        const PilotSkill skill = *parse_pilot_skill(options_.pilot_skill);
        // A campaign needs the pilot that also works the menus; a single level or scene gets the
        // level pilot.
        if (campaign())
            flow_pilot_ = std::make_unique<FlowPilot>(skill, options_.seed);
        else
            pilot_ = std::make_unique<Pilot>(skill, options_.seed);
    }
    if (options_.bake_navmesh) w.system<Navigation>().bake_on_build = true;
    if (options_.level > 0) prepare_level_shortcut(w);
    // The caller's last chance to change the world before the first scene loads.
    if (before_load) before_load(w);
    // `--level N` goes through the menu scene, which starts the level as its button would.
    const std::string scene = options_.level > 0        ? std::string(scene::main_menu)
                              : options_.scene.empty() ? std::string(scene::preloading)
                                                       : options_.scene;
    try {
        w.system<SceneManager>().load_now(scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fernhollow: %s\n", e.what());
        return false;
    }
    return true;
}

void HeadlessRunner::try_autostart() {
    // Tried each frame until a tap lands: autostarted_ stays false while there is no start control
    // or the tap is refused.
    if (autostarted_ || !options_.autostart || world_->time().frame < 1) return;
    if (GameObject* start = find_start_control(*world_)) autostarted_ = tap_element(*world_, *start, 99);
}

// Autoplay with neither a level nor a scene named plays through the menus, level after level.
bool HeadlessRunner::campaign() const { return options_.autoplay && options_.level <= 0 && options_.scene.empty(); }

// Once the menu has started, press the level as its button does.
void HeadlessRunner::request_level() {
    if (level_requested_ || options_.level <= 0 || world_->time().frame < 1) return;
    main_menu_1* menu = world_->find_object_of_type<main_menu_1>();
    if (!menu) return;
    // Set before the attempt, so a refused level is asked for once and failed_ ends the run.
    level_requested_ = true;
    if (!menu->start_level(options_.level)) {
        std::fprintf(stderr, "fernhollow: level %d cannot be played\n", options_.level);
        failed_ = true;
    }
}

void HeadlessRunner::frame(float dt) {
    // Input goes in before the step, so the world meets it in this same frame.
    if (script_) script_->feed(*world_);
    if (pilot_) pilot_->drive(*world_);
    if (flow_pilot_) flow_pilot_->drive(*world_);
    request_level();
    try_autostart();
    world_->step(dt);
}

// The order matters: failures, the real-time limit and a quit end the run even when a frame count
// was given.
bool HeadlessRunner::finished() const {
    const Time& t = world_->time();
    if (failed_) return true;
    if (!world_->system<SceneManager>().load_failure().empty()) return true;
    // Frozen game time (a start panel nobody taps) must not keep a run going for ever. The
    // bounds hold for each level, counted from the last result, so a campaign of many levels
    // gets the time it needs.
    if (t.real - result_real_time_ >= options_.max_real_seconds) return true;
    if (const Device* device = world_->find_system<Device>(); device && device->quit_requested()) return true;
    // A given frame count replaces the limits below, so results do not end such a run early.
    if (options_.frames >= 0) return t.frame >= static_cast<std::uint64_t>(options_.frames);
    // A plain scene run with nothing to wait for ends after 60 frames.
    if (options_.level <= 0 && !campaign()) return t.frame >= 60;
    // The last wanted result is followed by two more seconds of real time before the run ends.
    if (results_ >= wanted_results() && t.real - result_real_time_ >= 2.0) return true;
    // With max_seconds at 300 and the last result at 120 s of game time, the run ends at 420.
    return t.now - result_game_time_ >= options_.max_seconds;
}

// At least one, so a campaign with a levels option of 0 still waits for a result.
int HeadlessRunner::wanted_results() const { return campaign() ? std::max(options_.levels, 1) : 1; }

int HeadlessRunner::run() {
    if (!start()) return 2;
    while (!finished()) frame();
    const Time& t = world_->time();
    if (failed_) return 2;
    // Data that does not load stops the run at once, said whatever --quiet says of the log.
    if (const std::string& why = world_->system<SceneManager>().load_failure(); !why.empty()) {
        std::fprintf(stderr, "fernhollow: %s\n", why.c_str());
        world_->system<Trace>().close();
        return 2;
    }
    // A result is owed just when a level or a campaign runs without a frame count; otherwise
    // ending without one is no failure.
    const bool awaited_result = options_.frames < 0 && (options_.level > 0 || campaign());
    const bool gave_up = awaited_result && results_ < wanted_results();
    if (gave_up) {
        const Device* device = world_->find_system<Device>();
        const std::string why =
            device && device->quit_requested()
                ? std::string("the game quit")
                : "no result after " + seconds_text(t.now - result_game_time_) + " s of game time and " +
                      seconds_text(t.real - result_real_time_) + " s of real time";
        if (campaign())
            std::fprintf(stderr, "fernhollow: the campaign stopped after %d of %d levels: %s; the run gave up\n", results_,
                         wanted_results(), why.c_str());
        else
            std::fprintf(stderr, "fernhollow: %s; the run gave up\n", why.c_str());
    }
    // Closed before the summary is printed: a trace that could not be written gives exit code 2
    // and no result line.
    if (!world_->system<Trace>().close()) {
        std::fprintf(stderr, "fernhollow: the trace %s could not be written\n", options_.trace_file.c_str());
        return 2;
    }
    if (campaign()) {
        const PrefStore& prefs = world_->system<PrefStore>();
        std::printf("campaign levels=%d won=%d levels_unlocked=%d total_coins=%d\n", results_, wins_,
                    prefs.get_int(key::levels_unlocked), prefs.get_int(key::total_coins));
    } else if (options_.level > 0)
        std::printf("result level=%d won=%s game_seconds=%.2f\n", options_.level, result_.value_or(false) ? "true" : "false",
                    t.now);
    else
        std::printf("ran scene=%s frames=%llu game_seconds=%.3f\n", world_->system<SceneManager>().active_scene().c_str(),
                    static_cast<unsigned long long>(t.frame), t.now);
    // The summary is printed after giving up as well, with won=false for a level without a result,
    // so the exit code is what tells that from a loss.
    return gave_up ? 1 : 0;
}

}  // namespace fh
