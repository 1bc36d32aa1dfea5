/*
 * Covers how a world's objects are reached by name: messages to the bound methods of components,
 * then look-ups by tag, path and name. A message goes by its text to the components on an object,
 * or on its children too when broadcast. The outcome is read from counters on the receivers, from
 * the captured log or from a replaced assert hook.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/assert.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/receivers.h"
#include "engine/core/world.h"

namespace fh {
namespace {

struct Health : Component {
    float taken = 0;
    int calls = 0;
    // A method can be reached by message only under the name bound here. The counters below let a
    // test tell how often and with what it was called.
    static void bind(Binding<Health>& b) {
        b.op<&Health::damage_is>("damage_is");
        b.op<&Health::refresh_values>("refresh_values");
    }
    void damage_is(float amount) { taken += amount; ++calls; }
    void refresh_values() { ++calls; }
};

struct Armour : Component {
    float absorbed = 0;
    static void bind(Binding<Armour>& b) { b.op<&Armour::damage_is>("damage_is"); }
    void damage_is(float amount) { absorbed += amount; }
};

// Binds nothing. It is added between two receivers, so delivery has to carry on past it.
struct Deaf : Component {};

TEST(Messages, ReachEveryReceiverOnTheObjectAndNothingWhenInactive) {
    World world;
    GameObject& o = world.create_object("creature");
    auto& h = o.add_component<Health>();
    o.add_component<Deaf>();
    auto& a = o.add_component<Armour>();

    o.send_message("damage_is", 100.f);
    EXPECT_EQ(h.taken, 100);
    EXPECT_EQ(a.absorbed, 100);

    o.send_message("damage_is", 50);  // an int widens to the float the receiver takes
    EXPECT_EQ(h.taken, 150);

    world.create_object("rock").send_message("damage_is", 1.f);  // the one legal silence
    o.set_active(false);
    o.send_message("damage_is", 1.f);
    // The sends of 100 and 50 make two calls; the send to the inactive object adds none.
    EXPECT_EQ(h.calls, 2);
}

// Lives outside the test because the hook's lambda captures nothing and so cannot write to a
// local.
std::string unreceived;

// A name no class declares is a misspelling; development builds stop on it, as they stop on
// any broken invariant. A message marked as optional may go unreceived anywhere.
TEST(Messages, ANameNoClassCanReceiveAssertsInDevelopmentBuilds) {
    World world;
    GameObject& o = world.create_object("creature");
    o.add_component<Health>();
    // The hook is shared by the whole program, so the previous one is kept and put back at the end
    // of the test.
    const AssertHook previous = set_assert_hook([](const AssertFailure& f) { unreceived = std::string(f.message); });
    o.send_message("damage_si", 1.f);
    EXPECT_EQ(unreceived, development_build ? "no component class receives the message \"damage_si\"" : "");
    // Cleared so that the last check speaks only for the sends that follow.
    unreceived.clear();
    const Name optional = receiverless("play_optional_sound");
    o.send_message(optional);
    o.send_message("refresh_values");
    // The rock has no component at all, but Health declares the name, so this is no misspelling.
    world.create_object("rock").send_message("damage_is", 1.f);
    EXPECT_EQ(unreceived, "");
    set_assert_hook(previous);
}

TEST(Messages, WrongArgumentTypeIsLoggedAndNotDelivered) {
    World world;
    GameObject& o = world.create_object("creature");
    auto& h = o.add_component<Health>();
    LogCapture log;
    o.send_message("damage_is", std::string("a lot"));
    EXPECT_EQ(h.calls, 0);
    EXPECT_TRUE(log.contains("Health.damage_is takes a float, not a string"));
}

TEST(Messages, BroadcastReachesChildren) {
    World world;
    GameObject& root = world.create_object("root");
    GameObject& child = world.create_object("child", &root.transform());
    auto& h = child.add_component<Health>();
    root.broadcast_message("refresh_values");
    EXPECT_EQ(h.calls, 1);
}

TEST(Tags, LookUpsSeeActiveObjectsInCreationOrder) {
    World world;
    GameObject& a = world.create_object("a");
    GameObject& b = world.create_object("b");
    GameObject& c = world.create_object("c");
    GameObject& parent = world.create_object("parent");
    c.transform().set_parent(&parent.transform());
    // Tagged in the order c, a, b, so a result of a, b, c can only come from the order of
    // creation.
    for (GameObject* o : {&c, &a, &b}) o->set_tag("enemy_soldier");

    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{&a, &b, &c}));
    EXPECT_EQ(world.find_with_tag("enemy_soldier"), &a);

    a.set_active(false);
    parent.set_active(false);  // c is inactive through its parent
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{&b}));

    a.set_active(true);
    b.set_tag("dead_soldier");
    // c still carries the tag but its parent is still inactive, and b has changed its tag, which
    // leaves a alone.
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{&a}));
    EXPECT_EQ(world.count_with_tag("dead_soldier"), 1u);

    world.destroy_now(a);
    // Destroying a takes effect at once; c remains tagged yet uncounted.
    EXPECT_EQ(world.count_with_tag("enemy_soldier"), 0u);
    EXPECT_EQ(world.find_with_tag("nobody"), nullptr);
}

TEST(Find, ByPathAndName) {
    World world;
    GameObject& hud = world.create_object("HUD");
    GameObject& panel = world.create_object("pause_panel", &hud.transform());
    EXPECT_EQ(world.find("/HUD/pause_panel"), &panel);
    EXPECT_EQ(world.find("pause_panel"), &panel);
    // A path whose last step is missing gives null, not the part that was found.
    EXPECT_EQ(world.find("/HUD/none"), nullptr);
    EXPECT_EQ(panel.path(), "/HUD/pause_panel");
}

}  // namespace
}  // namespace fh
