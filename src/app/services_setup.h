#pragma once
// Puts the platform services around play into a runtime: settings (data/settings.json and
// the run's overrides), the device (network, date, app id), HTTP, pictures, the ads network,
// remote configuration, analytics (profile/analytics.jsonl), links and the clipboard.
#include <filesystem>

#include "app/runner_options.h"

namespace fh {

class World;

// Throws std::runtime_error naming the file or the setting when the settings do not load.
void install_services(World& world, const RunnerOptions& options, const std::filesystem::path& profile);

}  // namespace fh
