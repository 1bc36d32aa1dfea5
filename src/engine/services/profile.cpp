/*
 * Picks the data folder from the environment, treating an empty variable as unset, with "profile"
 * under the working directory as last resort.
 */
#include "engine/services/profile.h"

#include <cstdlib>

namespace fh {

std::filesystem::path default_profile_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fernhollow";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "fernhollow";
    return std::filesystem::current_path() / "profile";
}

}  // namespace fh
