#pragma once
#include <stdexcept>
#include <string>

namespace fh {

// A data file that cannot be loaded; the message names the file and the place in it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fh
