#pragma once
// Sends one analytics event with one integer field, when the runtime has an analytics service.
#include <string>
#include <string_view>

namespace fh {

class World;

void send_level_event(World& world, const std::string& name, std::string_view field, int value);

}  // namespace fh
