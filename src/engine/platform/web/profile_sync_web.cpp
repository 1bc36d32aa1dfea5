#include "engine/platform/profile_sync.h"

#include <emscripten.h>

namespace fh {

// The page (shell.html) copies the profile folder to IndexedDB, one copy at a time, and once
// more when the page is hidden.
void profile_written() {
    EM_ASM({
        if (Module.fhSaveProfile) Module.fhSaveProfile();
    });
}

}  // namespace fh
