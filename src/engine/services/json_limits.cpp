/*
 * Measures nesting in one pass with a counter, stopping at the first bracket past the limit.
 */
#include "engine/services/json_limits.h"

namespace fh {

bool json_nesting_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            // An escaped quote does not end the string, so brackets after it stay uncounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if ((c == '[' || c == '{') && ++depth > max_depth) return false;
        else if (c == ']' || c == '}') --depth;
    }
    return true;
}

}  // namespace fh
