#include "engine/scene/scene_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/template_cache.h"

namespace fh {

SceneManager::~SceneManager() = default;

std::shared_ptr<const nlohmann::json> SceneManager::read_checked(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    std::string text = read_data_file(world(), file);
    // A restart or a second visit reads the file again but parses and checks it again only when
    // it has changed: checking builds the whole scene once more in a scratch world.
    if (auto it = checked_.find(name); it != checked_.end() && it->second.text == text) return it->second.objects;
    nlohmann::json doc = parse_data_text(text, file);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw LoadError("data/" + file + ": a scene file is an object with a list \"objects\"");
    validate_objects(world(), doc["objects"], "data/" + file);
    auto objects = std::make_shared<nlohmann::json>(std::move(doc["objects"]));
    checked_[name] = {std::move(text), objects};
    return objects;
}

void SceneManager::switch_to(const std::string& name, const nlohmann::json& objects) {
    std::vector<GameObject*> leaving;
    for (GameObject* root : world().roots())
        if (!world().kept_on_load(*root)) leaving.push_back(root);
    world().destroy_now(leaving);
    active_ = name;
    ++loads_;
    // The n-th load of a scene draws from stream n of the run's seed: a seed replays a level
    // the same way whether the menu before it ran for one second or ten, and a restart still
    // plays differently from the first try.
    world().random().restart(static_cast<std::uint64_t>(loads_by_scene_[name]++));
    build_objects(world(), objects, "data/scenes/" + name + ".json");
    trace(world(), "scene_loaded", {{"scene", name}});
}

void SceneManager::load_now(const std::string& name) {
    auto objects = read_checked(name);
    switch_to(name, *objects);
}

void SceneManager::load(const std::string& name) { requested_ = name; }

std::shared_ptr<SceneLoad> SceneManager::load_async(const std::string& name) {
    async_ = std::make_shared<SceneLoad>();
    async_->scene_ = name;
    return async_;
}

void SceneManager::advance(SceneLoad& load) {
    try {
        switch (load.stage_) {
            case 0:  // read, parse and check the file
                load.objects_ = read_checked(load.scene_);
                load.progress_ = 0.9f;
                load.stage_ = 1;
                return;
            case 1:  // ready: wait for permission
                if (!load.allow_scene_activation) return;
                switch_to(load.scene_, *load.objects_);
                load.progress_ = 1;
                load.done_ = true;
                return;
        }
    } catch (const LoadError& e) {
        load_failure_ = std::string("scene ") + load.scene_ + " was not loaded: " + e.what();
        log_line(load_failure_);
        load.failed_ = true;
        load.done_ = true;
    }
}

void SceneManager::on_end_frame() {
    if (!requested_.empty()) {
        const std::string name = std::exchange(requested_, {});
        try {
            load_now(name);
        } catch (const LoadError& e) {
            load_failure_ = std::string("scene ") + name + " was not loaded: " + e.what();
            log_line(load_failure_);
        }
        return;
    }
    if (async_) {
        // The first step waits a frame so the request's own frame reads progress 0.
        if (async_->stage_ == 0 && async_->progress_ == 0) {
            async_->progress_ = 0.1f;
            return;
        }
        advance(*async_);
        if (async_->done_) async_.reset();
    }
}

}  // namespace fh
