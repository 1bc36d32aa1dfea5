/*
 * Writes small scene files to a temporary directory and loads them, to show that a button's or
 * slider's binding is checked against the operation it names when the scene loads. The fixture
 * puts a target object and one widget into the file, and each test supplies the widget's
 * components as JSON. A load gives back its error text, empty on success, which the tests compare
 * with the pieces they expect. The last test goes on to invoke a loaded binding and sees the value
 * arrive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/assets.h"
#include "engine/scene/load_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

using namespace fh;

namespace {

// Offers one operation for each signature the cases need: bool, float, int and no argument. Only
// the bool and float ones store what they get, since the others are there to be mismatched.
struct BindingTarget : Component {
    bool given = false;
    float level = 0;
    void Give_The_Life(bool video) { given = video; }
    void set_level(float v) { level = v; }
    void count(int) {}
    void tap() {}
    // The strings given here are the names a binding in the scene file has to use; an operation
    // left out could not be found by name.
    static void bind(Binding<BindingTarget>& b) {
        b.op<&BindingTarget::Give_The_Life>("Give_The_Life");
        b.op<&BindingTarget::set_level>("set_level");
        b.op<&BindingTarget::count>("count");
        b.op<&BindingTarget::tap>("tap");
    }
};

}  // namespace

namespace fh {
// Registration is what lets the scene JSON create this component through its "type" string.
FH_REGISTER_COMPONENT(BindingTarget);
}

namespace {

using json = nlohmann::json;

class BindingFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("fh_bind_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        // Assets is rooted at the temporary directory, so loading "bad" reads scenes/bad.json
        // there. The errors still name the file data/scenes/bad.json, not the temporary path.
        world.add_system<Assets>(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A scene with the HUD target and one widget carrying `widget_components`.
    void write_scene(const json& widget_components) {
        // The depth of the braces matters: the JSON library turns a list of pairs that each start
        // with a string into an object, and other lists into an array. One pair of braces too few
        // would turn an array of objects into a single object.
        const json doc = {{"objects",
                           {{{"name", "HUD"}, {"components", {{{"type", "BindingTarget"}}}}},
                            {{"name", "Canvas"},
                             {"children", {{{"name", "buy_button"}, {"components", widget_components}}}}}}}};
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded. Each call replaces the scene before it.
        std::ofstream(root / "scenes/bad.json") << doc.dump(2);
    }
    // The message of the load error, or "" when it loaded.
    std::string load_error() {
        // Only a LoadError becomes a string. An exception of another type leaves this function and
        // fails the test.
        try {
            world.system<SceneManager>().load_now("bad");
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    std::filesystem::path root;
    World world;
};

// Builds a component list holding one Button whose on_click has a single binding, which is why the
// errors speak of on_click[0].
json button_calling(json binding) { return {{{"type", "Button"}, {"fields", {{"on_click", {std::move(binding)}}}}}}; }

TEST_F(BindingFiles, AWrongArgumentTypeFailsToLoadNamingTheFileTheObjectAndTheOperation) {
    write_scene(button_calling({{"target", "/HUD"}, {"component", "BindingTarget"}, {"operation", "Give_The_Life"},
                                {"argument", "Int"}, {"int_argument", 2}}));
    const std::string error = load_error();
    // Together the pieces must lead the reader from the file to the object, the binding, the type
    // wanted and the type given.
    for (const char* part : {"data/scenes/bad.json", "object /Canvas/buy_button", "on_click[0]",
                             "BindingTarget.Give_The_Life takes a bool", "gives an int"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " not in: " << error;
    EXPECT_TRUE(world.objects().empty()) << "nothing of a broken scene is left";
}

TEST_F(BindingFiles, EveryWayABindingCanMissIsALoadError) {
    struct Case {
        const char* name;
        json components;
        const char* expected;  // "" = loads
    };
    const json slider = {{"type", "Slider"}};
    // Does the same for a Slider, with an Image beside it. Its event passes a float of its own, so
    // a binding without an argument fits set_level but not count.
    auto slider_calling = [&](json binding) {
        json s = slider;
        s["fields"] = {{"on_value_changed", {std::move(binding)}}};
        return json{{{"type", "Image"}}, s};
    };
    // An argument kind may be written by name or by number. Counting None as 0, the number 1 is
    // Int, so the second case passes the int 3 to an operation that takes a float; 9 lies past
    // Object, the last kind at 5.
    const Case cases[] = {
        {"the bool each button means", button_calling({{"target", "/HUD"}, {"operation", "Give_The_Life"},
                                                       {"argument", "Bool"}, {"bool_argument", true}}), ""},
        {"an int serves a float", button_calling({{"target", "/HUD"}, {"operation", "set_level"}, {"argument", 1},
                                                  {"int_argument", 3}}), ""},
        {"unknown operation", button_calling({{"target", "/HUD"}, {"operation", "Give_Teh_Life"}}),
         "no component of /HUD declares an operation Give_Teh_Life"},
        {"operation of another class", button_calling({{"target", "/HUD"}, {"component", "Image"}, {"operation", "tap"}}),
         "/HUD has no Image"},
        {"unknown class", button_calling({{"target", "/HUD"}, {"component", "Nope"}, {"operation", "tap"}}),
         "names unknown component Nope"},
        {"no target", button_calling({{"operation", "tap"}}), "binding tap has no target object"},
        {"an argument for an operation that takes none",
         button_calling({{"target", "/HUD"}, {"operation", "tap"}, {"argument", "String"}, {"string_argument", "x"}}),
         "tap takes no argument, but the binding gives a string"},
        {"a click passes nothing", button_calling({{"target", "/HUD"}, {"operation", "count"}}),
         "count takes an int, but the binding gives no argument"},
        {"a slider passes its value", slider_calling({{"target", "/HUD"}, {"operation", "set_level"}}), ""},
        {"a slider's value is no int", slider_calling({{"target", "/HUD"}, {"operation", "count"}}),
         "on_value_changed[0]': BindingTarget.count takes an int, but the binding gives a float"},
        {"an unknown enum name", button_calling({{"target", "/HUD"}, {"operation", "tap"}, {"argument", "Integer"}}),
         "no value named \"Integer\"; expected one of None, Int, Float, Bool, String, Object"},
        {"an enum number past the last value", button_calling({{"target", "/HUD"}, {"operation", "tap"}, {"argument", 9}}),
         "no value 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_scene(c.components);
        const std::string error = load_error();
        // An empty expectation needs its own branch, because searching for an empty string
        // succeeds at position 0 in any text and a failed load would pass.
        if (*c.expected == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(BindingFiles, EnumFieldsReadByNameAndTheClickDeliversTheBool) {
    json components = button_calling({{"target", "/HUD"}, {"operation", "Give_The_Life"}, {"argument", "Bool"},
                                      {"bool_argument", true}});
    // One enum field is given by name and the other by number, so both ways of reading are
    // covered; the number 1 must come out as Vertical.
    components.push_back({{"type", "Image"}, {"fields", {{"image_type", "Filled"}, {"fill_method", 1}}}});
    write_scene(components);
    ASSERT_EQ(load_error(), "");
    GameObject* button = world.find("/Canvas/buy_button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get_component<Image>()->image_type, ImageType::Filled);
    EXPECT_EQ(button->get_component<Image>()->fill_method, FillMethod::Vertical);
    // The binding is invoked directly, without a touch, so a failure here points to the loaded
    // data and not to input handling. The flag starts false, so only the delivered argument can
    // make it true.
    ASSERT_TRUE(button->get_component<Button>()->on_click[0].invoke());
    EXPECT_TRUE(world.find("HUD")->get_component<BindingTarget>()->given);
}

}  // namespace
