#pragma once
// Scene loading by name ("data/scenes/<name>.json"): a switch replaces every object that is
// not kept across loads. Switches happen at the end of a frame; a background load reads and
// checks the file over a few frames, reports progress 0..1, holds at 0.9 until activation is
// allowed, then switches at the end of that frame.
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world_system.h"

namespace fh {

class SceneLoad {
public:
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    const std::string& scene() const { return scene_; }
    bool failed() const { return failed_; }
    bool allow_scene_activation = true;

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    int stage_ = 0;
    std::shared_ptr<const nlohmann::json> objects_;
};

class SceneManager : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::scene;
    using WorldSystem::WorldSystem;
    ~SceneManager() override;

    // Loads at once: for start-up and tests, never from inside a frame. Throws LoadError and
    // leaves the current scene as it was.
    void load_now(const std::string& name);
    // Switches at the end of the current frame.
    void load(const std::string& name);
    void reload() { load(active_); }
    std::shared_ptr<SceneLoad> load_async(const std::string& name);

    const std::string& active_scene() const { return active_; }
    int loads() const { return loads_; }
    // Why the last scene load asked for within a frame failed (the file and the place);
    // empty while none has. A runner that must not go on half loaded stops on it.
    const std::string& load_failure() const { return load_failure_; }

    void on_end_frame() override;

private:
    std::shared_ptr<const nlohmann::json> read_checked(const std::string& name);
    void switch_to(const std::string& name, const nlohmann::json& objects);
    void advance(SceneLoad& load);

    std::string active_;
    std::string requested_;
    std::shared_ptr<SceneLoad> async_;
    int loads_ = 0;
    std::string load_failure_;
    std::unordered_map<std::string, int> loads_by_scene_;
    // Scenes read and checked this run, with the text they were read from.
    struct Checked {
        std::string text;
        std::shared_ptr<const nlohmann::json> objects;
    };
    std::unordered_map<std::string, Checked> checked_;
};

}  // namespace fh
