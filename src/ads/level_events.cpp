/*
 * Looks the analytics service up on each call, so a runtime without one drops the event silently.
 */
#include "ads/level_events.h"

#include "engine/core/world.h"
#include "engine/services/analytics.h"

namespace fh {

void send_level_event(World& world, const std::string& name, std::string_view field, int value) {
    if (Analytics* analytics = world.find_system<Analytics>()) analytics->send(name, {{std::string(field), value}});
}

}  // namespace fh
