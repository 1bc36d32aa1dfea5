/*
 * Collects one reset callback per registered object and runs them in registration order.
 */
#include "engine/core/process_static.h"

#include <vector>

namespace fh {
namespace {

struct Registered {
    void* self;
    void (*reset)(void*);
};

std::vector<Registered>& registered() {
    // Built on first use, so statics in other source files can register during their own
    // initialization.
    static std::vector<Registered> statics;
    return statics;
}

}  // namespace

void detail::register_process_static(void* self, void (*reset)(void*)) { registered().push_back({self, reset}); }

void reset_process_statics() {
    for (const Registered& r : registered()) r.reset(r.self);
}

}  // namespace fh
