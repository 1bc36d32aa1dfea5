#pragma once
// Which messages sent by name some component class can receive. In development builds a send
// of a name no registered class declares as an operation is a bug (most often a misspelling,
// which would otherwise be a silent no-op) and asserts. A message the game sends where a
// receiver is optional and none exists is marked once, where its name is defined.
#include <string_view>

#include "engine/core/name.h"

namespace fh {

// The interned name of a message that may go unreceived.
Name receiverless(std::string_view message);
bool is_receiverless(Name message);

// Remembers that some registered class declares an operation of this name.
void note_receiver(Name operation);
// Whether some registered class can receive the message, or it is marked receiverless.
bool can_be_received(Name message);

}  // namespace fh
