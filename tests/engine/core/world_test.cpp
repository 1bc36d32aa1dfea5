#include <gtest/gtest.h>
#include "engine/core/world.h"
using namespace fh;
namespace {
struct Probe : Component { int updates = 0; void update() { ++updates; } };
}
TEST(World, Smoke) {
  World w;
  auto& o = w.create_object("a");
  auto& p = o.add_component<Probe>();
  w.step(1/60.f); w.step(1/60.f);
  EXPECT_EQ(p.updates, 2);  // created before frame 1: starts and updates in frames 1 and 2
}
