/*
 * Exports the player's saved data to one file or replaces it from one, and turns the outcome into
 * an exit code. It builds a World holding nothing but the preference store, and both directions
 * work on that store. Export is tested first, so import is what remains when no export file is
 * named; the caller must come here with one of the two set.
 */
#include "app/profile_transfer.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/services/pref_store.h"
#include "engine/services/profile.h"
#include "engine/services/profile_archive.h"

namespace fh {

int transfer_profile(const RunnerOptions& options) {
    const std::filesystem::path profile =
        options.profile_dir.empty() ? default_profile_dir() : std::filesystem::path(options.profile_dir);
    World world;
    PrefStore& store = world.add_system<PrefStore>(profile / "prefs.db");
    std::string why;
    if (!options.export_profile.empty()) {
        if (!export_profile(store, options.export_profile, why)) {
            std::fprintf(stderr, "fernhollow: %s\n", why.c_str());
            return 1;
        }
        std::printf("profile %s written to %s (%zu entries)\n", profile.c_str(), options.export_profile.c_str(),
                    store.size());
        return 0;
    }
    // Checked before the import touches anything. Export has already returned, so this condition
    // does not stop it.
    if (store.saving() != PrefStore::Saving::Saved) {
        std::fprintf(stderr, "fernhollow: the profile %s cannot be written now: %s\n", profile.c_str(),
                     store.saving_problem().c_str());
        return 1;
    }
    // The returned path doubles as the result: empty means refused, with the reason in `why`.
    const std::filesystem::path kept = import_profile(store, options.import_profile, profile / "kept", why);
    if (kept.empty()) {
        std::fprintf(stderr, "fernhollow: %s refused: %s; the profile is unchanged\n", options.import_profile.c_str(),
                     why.c_str());
        return 1;
    }
    std::printf("profile %s replaced by %s (%zu entries); the one it replaced is kept in %s\n", profile.c_str(),
                options.import_profile.c_str(), store.size(), kept.c_str());
    return 0;
}

}  // namespace fh
