#pragma once
// Reading and writing reflected fields as JSON. The reader reports errors with the place
// (file, object, component, field) through its context, and defers references to objects of
// the same file until the whole file is built.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/reflect.h"

namespace fh {

class GameObject;

class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // Throws LoadError naming the place and `field`.
    [[noreturn]] virtual void fail(const std::string& field, const std::string& problem) = 0;
    virtual void resolve_later(const std::string& path, const std::string& field,
                               std::function<void(GameObject*)> assign) = 0;
    virtual TemplateRef load_template(const std::string& path, const std::string& field) = 0;
    // Runs `check` once the whole file is built and wired, with the place of `field`.
    virtual void check_later(const std::string& field, ArgType passes, std::function<void(DataCheck&)> check) = 0;
};

class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    // The path by which the file names this object; empty when it lies outside the file.
    virtual std::string path_of(const GameObject* object) = 0;
};

// `label` is the field's name as the error should show it ("waves[2].HitPoints").
void read_field(const nlohmann::json& value, const FieldType& type, void* target, const std::string& label,
                FieldReadContext& ctx, const FieldInfo* info = nullptr);
nlohmann::json write_field(const FieldType& type, const void* source, FieldWriteContext& ctx);

// All fields of a component or record from a JSON object; unknown names are errors.
void read_fields(const nlohmann::json& object, const std::vector<FieldInfo>& fields, void* owner,
                 const std::string& prefix, FieldReadContext& ctx);
nlohmann::json write_fields(const std::vector<FieldInfo>& fields, void* owner, FieldWriteContext& ctx);

}  // namespace fh
