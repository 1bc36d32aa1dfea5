#pragma once
// Bounds for JSON that comes from outside (a server, a file another program wrote): a parse
// builds a tree as deep and as large as the text asks, so the text is measured first.
#include <cstddef>
#include <string_view>

namespace fh {

// Whether arrays and objects in `text` nest at most `max_depth` deep. Brackets inside strings
// do not count; the text need not be valid JSON (the parse that follows says so).
bool json_nesting_within(std::string_view text, int max_depth);

}  // namespace fh
