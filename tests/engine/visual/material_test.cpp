/*
 * Checks how renderers share materials and how the library reads them from JSON. Renderers naming
 * the same material draw one shared object until one asks for its own copy, which then takes
 * precedence for that renderer alone. The library test points the asset root at a temporary folder
 * and rewrites the definition file there, once with valid data and once with a bad entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/visual/material_library.h"
#include "engine/visual/mesh_renderer.h"

namespace fh {
namespace {

TEST(Material, InstanceLeavesTheSharedMaterialAlone) {
    World world;
    auto& a = world.create_object("a").add_component<MeshRenderer>();
    auto& b = world.create_object("b").add_component<MeshRenderer>();
    a.material_name = b.material_name = "glow";
    Material& shared = a.shared_material();
    EXPECT_EQ(&shared, &b.shared_material());
    // Set before the copy is made, so that the copy can be seen to inherit it.
    shared.set_color("_TintColor", {1, 1, 1, 0.5f});

    // The first call creates the copy and later calls return the same one; shared_material() never
    // does.
    Material& own = a.material();
    EXPECT_EQ(&own, &a.material());  // one copy per renderer
    EXPECT_TRUE(a.has_instance());
    EXPECT_FLOAT_EQ(own.get_color("_TintColor").a, 0.5f);  // the copy starts from the shared values
    own.set_color("_Color", {1, 0, 0, 1});
    own.set_float("_MatCapStrength", 3);

    EXPECT_EQ(shared.color(), Color(1));
    EXPECT_FALSE(shared.has_float("_MatCapStrength"));
    EXPECT_EQ(&a.drawn_material(), &own);
    EXPECT_EQ(&b.drawn_material(), &shared);

    // Changing the shared material reaches every renderer still drawing it, not the copy.
    shared.set_float("_MatCapStrength", 1);
    EXPECT_FLOAT_EQ(b.drawn_material().get_float("_MatCapStrength"), 1);
    EXPECT_FLOAT_EQ(a.drawn_material().get_float("_MatCapStrength"), 3);

    // Defaults for properties never set.
    EXPECT_FLOAT_EQ(shared.get_float("_Missing", 0.25f), 0.25f);
    EXPECT_EQ(shared.get_color("_Missing", Color(0)), Color(0));

    // Naming another material in data drops the copy.
    a.material_name = "other";
    // Drawing comes before the lookup: no definition of "other" was loaded, yet find() then
    // returns the very object being drawn. The reference to the old copy is not used from here on.
    const Material* drawn = &a.drawn_material();
    EXPECT_EQ(drawn, world.system<MaterialLibrary>().find("other").get());
    EXPECT_FALSE(a.has_instance());
}

TEST(Material, LibraryReadsDefinitionsAndNamesBadEntries) {
    const auto root = std::filesystem::temp_directory_path() / "fh_materials_test";
    std::filesystem::create_directories(root / "materials");
    World world;
    world.system<Assets>().set_root(root);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the library reads it.
    auto write = [&](const char* text) { std::ofstream(root / "materials/materials.json") << text; };

    write(R"({"materials": [{"name": "fur", "shader": "matcap", "colors": {"_Color": [1, 0.5, 0]},
              "floats": {"_MatCapStrength": 2}, "textures": {"_MainTex": "textures/fur.png"}}]})");
    // The first definition file must exist by now, because find() works below without an explicit
    // load.
    auto& library = world.system<MaterialLibrary>();
    auto fur = library.find("fur");
    ASSERT_TRUE(fur);
    EXPECT_EQ(fur->shader(), "matcap");
    // A colour given with three components gets an alpha of 1.
    EXPECT_EQ(fur->color(), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(fur->get_float("_MatCapStrength"), 2);
    EXPECT_EQ(fur->get_texture("_MainTex"), "textures/fur.png");

    write(R"({"materials": [{"name": "ok"}, {"name": "bad", "colors": {"_Color": [1, "x", 0]}}]})");
    try {
        library.load("materials/materials.json");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The message names the entry by index and name, then the property, so bad data can be
        // found in a long file.
        EXPECT_NE(std::string(e.what()).find("materials[1] (bad)._Color"), std::string::npos) << e.what();
    }
    // The valid entry before the bad one is not kept either: a failed load adds nothing from its
    // file.
    EXPECT_FALSE(library.find("ok"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace fh
