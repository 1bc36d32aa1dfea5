#pragma once
#include <filesystem>

namespace fh {

// The player's data folder: $XDG_DATA_HOME/fernhollow, else ~/.local/share/fernhollow.
std::filesystem::path default_profile_dir();

}  // namespace fh
