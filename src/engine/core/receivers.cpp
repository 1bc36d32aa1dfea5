/*
 * Keeps one table from name id to how that message may be received. Marking fills it; the two
 * queries read it and treat an id past its end as unmarked.
 */
#include "engine/core/receivers.h"

#include <cstdint>
#include <vector>

namespace fh {
namespace {

enum class Receivable : std::uint8_t { no, by_class, optional };

// Indexed by name id: names are small dense integers.
std::vector<Receivable>& receivable() {
    static std::vector<Receivable> by_id;
    return by_id;
}

void mark(Name name, Receivable how) {
    std::vector<Receivable>& by_id = receivable();
    // Id 9 in a table of 4 grows it to 10 entries.
    if (name.id() >= by_id.size()) by_id.resize(name.id() + 1, Receivable::no);
    // The first mark stays, so a name some class has already noted does not become optional later.
    if (by_id[name.id()] == Receivable::no) by_id[name.id()] = how;
}

}  // namespace

Name receiverless(std::string_view message) {
    const Name name(message);
    mark(name, Receivable::optional);
    return name;
}

bool is_receiverless(Name message) {
    const std::vector<Receivable>& by_id = receivable();
    return message.id() < by_id.size() && by_id[message.id()] == Receivable::optional;
}

void note_receiver(Name operation) { mark(operation, Receivable::by_class); }

bool can_be_received(Name message) {
    const std::vector<Receivable>& by_id = receivable();
    return message.id() < by_id.size() && by_id[message.id()] != Receivable::no;
}

}  // namespace fh
