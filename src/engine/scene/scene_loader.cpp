/*
 * Turns JSON descriptions into live objects and live objects back into JSON. A FileBuild walks one
 * file's tree, creating objects and queueing references and checks; resolve_all then wires the
 * references, and run_checks must come after it. A placed template gets its own nested FileBuild,
 * whose objects and paths are merged into the outer one. built_whole wraps this work in a batch of
 * the target world, while validate_objects does it in a throwaway world. Saving recurses through
 * save_one, with FileWrite naming the objects that fields refer to.
 */
#include "engine/scene/scene_loader.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/field_io.h"
#include "engine/scene/object_template.h"
#include "engine/scene/template_cache.h"

namespace fh {
namespace {

using json = nlohmann::json;

// One file's worth of objects being built: the place for error messages, the objects by their
// path in the file, and the references waiting for the whole file to exist.
class FileBuild final : public FieldReadContext {
public:
    // `chain`: the templates being placed, outermost first, this file's own last (if it is one).
    FileBuild(World& world, TemplateCache& templates, std::string file, std::vector<std::string> chain = {})
        : world_(world), templates_(templates), file_(std::move(file)), chain_(std::move(chain)) {}

    // Paths grow as the recursion descends: a root "HUD" has parent path "" and becomes "/HUD",
    // and its child "pause_panel" becomes "/HUD/pause_panel". Roots start at depth 0, so depth 64
    // is still accepted and 65 fails.
    GameObject& build(const json& desc, Transform* parent, const std::string& parent_path, int depth = 0) {
        if (!desc.is_object()) fail_at(parent_path, "", "an object description must be a JSON object");
        if (depth > max_depth) fail_at(parent_path, "children", "objects are nested more than " + std::to_string(max_depth) + " deep");
        depth_ = depth;
        if (desc.contains("template")) return build_instance(desc, parent, parent_path);
        const std::string name = string_key(desc, "name", "GameObject", parent_path);
        return build_plain(desc, name, parent, parent_path + "/" + name);
    }

    void resolve_all() {
        // The place saved with each reference is restored first, so a missing target is reported
        // at the field that named it and not at the last object built.
        for (const Pending& p : pending_) {
            object_path_ = p.object_path;
            component_ = p.component;
            auto it = by_path_.find(p.path);
            if (it == by_path_.end()) fail(p.field, "no object at " + p.path + " in this file");
            p.assign(it->second);
        }
        pending_.clear();
    }

    // The data checks of what this file built itself (a placed template was checked when it
    // loaded), once every reference is wired.
    void run_checks() {
        // A check may follow references to other objects, so this runs after resolve_all. The
        // saved place is restored for the same reason as there.
        for (const Check& c : checks_) {
            object_path_ = c.object_path;
            component_ = c.component;
            CheckPlace place(*this, *c.object, c.field, c.passes);
            c.run(place);
        }
        checks_.clear();
    }

    void check_later(const std::string& field, ArgType passes, std::function<void(DataCheck&)> check) override {
        // Records current_, the object whose component is being read. This works because an
        // object's components are all read before its children, which move current_ on.
        checks_.push_back({field, object_path_, component_, current_, passes, std::move(check)});
    }

    [[noreturn]] void fail(const std::string& field, const std::string& problem) override {
        // Builds the place from the current object and component, leaving out what is empty, as in
        // "data/a.json: object /HUD: field 'layer': layers are 0..31". Callers must therefore keep
        // object_path_ and component_ up to date before anything that can fail.
        std::string where = file_;
        if (!object_path_.empty()) where += ": object " + object_path_;
        if (!component_.empty()) where += ": component " + component_;
        if (!field.empty()) where += ": field '" + field + "'";
        throw LoadError(where + ": " + problem);
    }

    void resolve_later(const std::string& path, const std::string& field, std::function<void(GameObject*)> assign) override {
        pending_.push_back({path, field, object_path_, component_, std::move(assign)});
    }

    TemplateRef load_template(const std::string& path, const std::string& field) override {
        try {
            // A LoadError from the template is thrown again with the place that asked for it in
            // front, so the message leads from this file to the broken one. Other exceptions pass
            // through unchanged.
            return templates_.load(path);
        } catch (const LoadError& e) {
            fail(field, std::string("template does not load: ") + e.what());
        }
    }

    const std::vector<GameObject*>& created() const { return created_; }

private:
    static constexpr int max_depth = 64;

    // The place is stored as copies, since object_path_ and component_ have moved on by the time
    // the reference is resolved.
    struct Pending {
        std::string path, field, object_path, component;
        std::function<void(GameObject*)> assign;
    };
    struct Check {
        std::string field, object_path, component;
        GameObject* object;
        ArgType passes;
        std::function<void(DataCheck&)> run;
    };
    // Gives one check its object and its place for errors. It refers to the field name inside the
    // Check entry, so it must not outlive that entry.
    class CheckPlace final : public DataCheck {
    public:
        CheckPlace(FileBuild& build, const GameObject& object, const std::string& field, ArgType passes)
            : build_(build), object_(object), field_(field), passes_(passes) {}
        const GameObject& object() const override { return object_; }
        World& world() const override { return build_.world_; }
        ArgType passes() const override { return passes_; }
        [[noreturn]] void fail(const std::string& problem) override { build_.fail(field_, problem); }

    private:
        FileBuild& build_;
        const GameObject& object_;
        const std::string& field_;
        ArgType passes_;
    };

    // For errors about the object itself: clears the component, so that one read earlier does not
    // show up in the message.
    [[noreturn]] void fail_at(const std::string& object_path, const std::string& field, const std::string& problem) {
        object_path_ = object_path;
        component_.clear();
        fail(field, problem);
    }

    std::string string_key(const json& desc, const char* key, const char* fallback, const std::string& where) {
        if (!desc.contains(key)) return fallback;
        // A key of the wrong type is an error; the fallback is only for a key that is absent.
        if (!desc[key].is_string()) fail_at(where, key, "expected a string");
        return desc[key].get<std::string>();
    }

    GameObject& build_plain(const json& desc, const std::string& name, Transform* parent, const std::string& path) {
        static const char* const known[] = {"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children"};
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) == std::end(known))
                fail_at(path, it.key(), "not a key of an object description");

        GameObject& o = world_.create_object(name, parent);
        // Kept in a local because each nested build overwrites depth_. Without the copy, a second
        // child would be counted from wherever the first child's subtree ended.
        const int depth = depth_;
        created_.push_back(&o);
        // emplace keeps the first entry, so when two siblings share a name, references by path
        // reach the one listed first.
        by_path_.emplace(path, &o);
        object_path_ = path;
        component_.clear();
        o.set_tag(Name(string_key(desc, "tag", "", path)));
        if (desc.contains("layer")) {
            int layer = 0;
            read_field(desc["layer"], field_type<int>(), &layer, "layer", *this);
            if (layer < 0 || layer > 31) fail("layer", "layers are 0..31");
            o.set_layer(layer);
        }
        read_pose(desc, o.transform());
        if (desc.contains("components")) {
            if (!desc["components"].is_array()) fail("components", "expected a list");
            for (const json& c : desc["components"]) build_component(c, o, path);
        }
        if (desc.contains("children")) {
            if (!desc["children"].is_array()) fail_at(path, "children", "expected a list");
            for (const json& child : desc["children"]) build(child, &o.transform(), path, depth + 1);
        }
        // Read after the children, which have changed object_path_; it is set back so an error
        // here names this object.
        if (desc.contains("active")) {
            bool active = true;
            object_path_ = path;
            read_field(desc["active"], field_type<bool>(), &active, "active", *this);
            o.set_active(active);
        }
        return o;
    }

    void read_pose(const json& desc, Transform& t) {
        vec3 v;
        // A missing key leaves that part of the transform as it is. A template instance relies on
        // this to override only the parts of the pose it lists.
        if (desc.contains("position")) {
            read_field(desc["position"], field_type<vec3>(), &v, "position", *this);
            t.set_local_position(v);
        }
        if (desc.contains("rotation")) {
            read_field(desc["rotation"], field_type<vec3>(), &v, "rotation", *this);
            t.set_local_rotation(euler(v));
        }
        if (desc.contains("scale")) {
            read_field(desc["scale"], field_type<vec3>(), &v, "scale", *this);
            t.set_local_scale(v);
        }
    }

    void build_component(const json& desc, GameObject& o, const std::string& path) {
        object_path_ = path;
        component_.clear();
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
            fail("components", "each component needs a \"type\"");
        const std::string type_name = desc["type"].get<std::string>();
        const ComponentType* type = ComponentType::find(type_name);
        if (!type) fail("components", "unknown component type " + type_name);
        if (!type->creatable()) fail("components", type_name + " cannot be created from data");
        component_ = type_name;
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                fail(it.key(), "not a key of a component description (fields go under \"fields\")");
        // The component exists before its fields are read, because read_fields writes straight
        // into it. The open batch keeps it from waking half filled.
        Component& c = o.add_component(*type);
        // Has to be set before the fields are read, since reading them may call check_later.
        current_ = &o;
        if (desc.contains("enabled")) {
            bool on = true;
            read_field(desc["enabled"], field_type<bool>(), &on, "enabled", *this);
            c.set_enabled(on);
        }
        // A static empty object lets `fields` be a plain reference in both cases. A component
        // without "fields" still goes through read_fields and still gets its validator.
        static const json no_fields = json::object();
        const json& fields = desc.contains("fields") ? desc["fields"] : no_fields;
        if (!fields.is_object()) fail("fields", "expected an object of field values");
        read_fields(fields, type->fields(), &c, "", *this);
        // The type's own validator is queued rather than run, as the references it may look at are
        // not wired yet. The lambda holds the component by reference, so the component must still
        // exist when the checks run.
        if (auto validate = type->validate())
            check_later("", ArgType::None, [validate, &c](DataCheck& check) { validate(&c, check); });
        component_.clear();
    }

    GameObject& build_instance(const json& desc, Transform* parent, const std::string& parent_path) {
        const std::string tpl_path = string_key(desc, "template", "", parent_path);
        object_path_ = parent_path;
        component_.clear();
        // Looks for the template among those already being placed. With a chain of A, B and C,
        // placing B again reports "B -> C -> B"; without this test the nesting would go on until
        // the depth limit.
        if (std::find(chain_.begin(), chain_.end(), tpl_path) != chain_.end()) {
            std::string cycle;
            for (auto it = std::find(chain_.begin(), chain_.end(), tpl_path); it != chain_.end(); ++it) cycle += *it + " -> ";
            fail("template", "templates place each other in a cycle: " + cycle + tpl_path);
        }
        TemplateRef tpl = load_template(tpl_path, "template");
        const json& root = tpl->root();
        if (!root.is_object()) fail("template", tpl_path + " does not describe an object");
        // The instance's own name wins, then the template root's name, then "GameObject".
        const std::string name = string_key(desc, "name", root.value("name", "GameObject").c_str(), parent_path);
        // The template's own references resolve inside the template.
        std::vector<std::string> chain = chain_;
        chain.push_back(tpl_path);
        FileBuild inner(world_, templates_, "data/" + tpl_path + ".json", std::move(chain));
        // Depth carries on from the placing file, so max_depth limits the whole nesting and not
        // each template separately. The empty parent path makes the template's root the start of
        // its own paths.
        GameObject& o = inner.build(root, parent, "", depth_ + 1);
        // Resolved against the inner paths before they are merged, so a template's "/Door/Handle"
        // means its own handle, whatever the placing file contains.
        inner.resolve_all();
        created_.insert(created_.end(), inner.created_.begin(), inner.created_.end());
        const std::string path = parent_path + "/" + name;
        o.set_name(name);
        // The root is entered under the instance's name, which is the path this file's references
        // use.
        by_path_.emplace(path, &o);
        for (const auto& [inner_path, obj] : inner.by_path_) {
            // "/root/child" inside the template is "<path>/child" here.
            const std::size_t slash = inner_path.find('/', 1);
            if (slash != std::string::npos) by_path_.emplace(path + inner_path.substr(slash), obj);
        }
        object_path_ = path;
        component_.clear();
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (it.key() != "template" && it.key() != "name" && it.key() != "active" && it.key() != "position" &&
                it.key() != "rotation" && it.key() != "scale")
                fail(it.key(), "a template instance takes only name, active and a pose");
        // Applied on top of the pose from the template: an instance that gives only "position"
        // keeps the template's rotation and scale.
        read_pose(desc, o.transform());
        if (desc.contains("active")) {
            bool active = true;
            read_field(desc["active"], field_type<bool>(), &active, "active", *this);
            o.set_active(active);
        }
        return o;
    }

    World& world_;
    TemplateCache& templates_;
    std::string file_;
    std::vector<std::string> chain_;
    int depth_ = 0;
    GameObject* current_ = nullptr;
    std::vector<Check> checks_;
    std::string object_path_, component_;
    std::unordered_map<std::string, GameObject*> by_path_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> created_;
};

// Builds inside a batch; on any error everything built so far is removed again.
template <class F>
void built_whole(World& world, FileBuild& build, bool check, F&& body) {
    // Holds back awake and on_enable while references are still unset. Batches nest, so a caller's
    // open batch delays them further.
    world.begin_batch();
    try {
        body();
        build.resolve_all();
        if (check) build.run_checks();
    } catch (...) {
        std::vector<GameObject*> roots;
        // Picks the topmost objects: those with no parent, or whose parent was not made by this
        // build, such as the `parent` the caller passed in. Their descendants are not listed
        // separately.
        for (GameObject* o : build.created())
            if (!o->transform().parent() || std::find(build.created().begin(), build.created().end(),
                                                      &o->transform().parent()->game_object()) == build.created().end())
                roots.push_back(o);
        // Must come before end_batch, so that the discarded objects are gone when the batch
        // closes.
        world.discard_failed_build(roots);
        world.end_batch();
        throw;
    }
    // Outside the try block, so an exception thrown while the batch closes reaches the caller
    // without the finished objects being discarded.
    world.end_batch();
}

class FileWrite final : public FieldWriteContext {
public:
    explicit FileWrite(std::span<GameObject* const> roots) : roots_(roots) {}
    std::string path_of(const GameObject* o) override {
        if (!o) return {};
        // An object belongs to the file when its topmost ancestor is one of the saved roots. For
        // anything else, null included, the path is empty.
        const Transform& root = const_cast<GameObject*>(o)->transform().root();
        for (GameObject* r : roots_)
            if (&r->transform() == &root) return o->path();
        return {};
    }

private:
    std::span<GameObject* const> roots_;
};

// Leaves out what the loader assumes by default: an empty tag, layer 0, and the active and enabled
// flags when true. The pose is written even when it is the identity.
json save_one(const GameObject& o, FileWrite& ctx) {
    json d = json::object();
    d["name"] = o.name();
    if (!o.tag().empty()) d["tag"] = o.tag().str();
    if (o.layer() != 0) d["layer"] = o.layer();
    if (!o.active_self()) d["active"] = false;
    const Transform& t = o.transform();
    const vec3 p = t.local_position(), s = t.local_scale(), e = t.local_euler_angles();
    d["position"] = {p.x, p.y, p.z};
    d["rotation"] = {e.x, e.y, e.z};
    d["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (Component* c : o.components()) {
        // The nested braces make a JSON object with one key, while the flat lists used for the
        // pose make arrays.
        json cd = {{"type", c->type().name()}};
        if (!c->enabled()) cd["enabled"] = false;
        if (!c->type().fields().empty()) cd["fields"] = write_fields(c->type().fields(), c, ctx);
        comps.push_back(std::move(cd));
    }
    if (!comps.empty()) d["components"] = std::move(comps);
    if (t.child_count() > 0) {
        json children = json::array();
        // Children are written in full inside their parent, so an object that came from a template
        // is saved as plain objects with no link to the template.
        for (Transform* child : t.children()) children.push_back(save_one(child->game_object(), ctx));
        d["children"] = std::move(children);
    }
    return d;
}

}  // namespace

std::vector<GameObject*> build_objects(World& world, const json& objects, const std::string& file, Transform* parent) {
    if (!objects.is_array()) throw LoadError(file + ": expected a list of objects");
    FileBuild build(world, world.system<TemplateCache>(), file);
    std::vector<GameObject*> roots;
    built_whole(world, build, true, [&] {
        // Each root is built with an empty parent path, even under `parent`, so references in the
        // file start at its own roots and do not include the parent's name.
        for (const json& desc : objects) roots.push_back(&build.build(desc, parent, ""));
    });
    return roots;
}

GameObject& build_template(World& world, const ObjectTemplate& source, Transform* parent) {
    // Checked when it loaded; placing a copy only builds it.
    FileBuild build(world, world.system<TemplateCache>(), "data/" + source.path() + ".json", {source.path()});
    GameObject* root = nullptr;
    built_whole(world, build, false, [&] { root = &build.build(source.root(), parent, ""); });
    // Renamed only after the build, so the paths inside the template are based on the name in the
    // file.
    root->set_name(root->name() + "(Clone)");
    return *root;
}

void validate_objects(const World& world, const json& objects, const std::string& file, const std::string& template_path) {
    if (!objects.is_array()) throw LoadError(file + ": expected a list of objects");
    World scratch;
    World& real = const_cast<World&>(world);
    // The scratch world gets the same data root, but templates go through the real world's cache,
    // so those loaded here are shared with later builds.
    scratch.add_system<Assets>(real.system<Assets>().root());
    std::vector<std::string> chain;
    if (!template_path.empty()) chain.push_back(template_path);
    FileBuild build(scratch, real.system<TemplateCache>(), file, std::move(chain));
    scratch.begin_batch();  // never closed: nothing in the scratch world runs
    for (const json& desc : objects) build.build(desc, nullptr, "");
    // The same order as in built_whole. No cleanup is needed on failure, because the objects
    // belong to the scratch world and go with it.
    build.resolve_all();
    build.run_checks();
}

json save_object(const GameObject& object) {
    // FileWrite keeps only a span, so this array has to live until save_one returns.
    GameObject* roots[] = {const_cast<GameObject*>(&object)};
    FileWrite ctx(roots);
    return save_one(object, ctx);
}

json save_objects(std::span<GameObject* const> roots) {
    // One context covers all the roots, so a field in one root that refers to an object under
    // another is still written as a path.
    FileWrite ctx(roots);
    json list = json::array();
    for (GameObject* r : roots) list.push_back(save_one(*r, ctx));
    // The list is wrapped under "objects", whereas build_objects expects the bare list, so a
    // caller must take it out before loading.
    return json{{"objects", std::move(list)}};
}

// ---- instantiation --------------------------------------------------------------------------

GameObject& World::instantiate(const ObjectTemplate& source, Transform* parent) {
    return build_template(*this, source, parent);
}

GameObject& World::instantiate(const ObjectTemplate& source, vec3 position, quat rotation, Transform* parent) {
    // Placed before awake runs, so the new object's components see their real pose.
    begin_batch();
    GameObject* o = nullptr;
    try {
        o = &build_template(*this, source, parent);
    } catch (...) {
        // build_template has closed its own batch by now; this closes the one opened here, so the
        // count stays balanced when the error passes on.
        end_batch();
        throw;
    }
    // Replaces the position and rotation the template gave its root; the scale from the file
    // stays.
    o->transform().set_position(position);
    o->transform().set_rotation(rotation);
    end_batch();
    return *o;
}

}  // namespace fh
