#pragma once
// A designer configuration the shell cannot work with (a missing controller, an empty block, a
// scene without a controller). Raised where the game cannot go on; where it can, the shell logs
// the message and falls back.

#include <stdexcept>
#include <string>

namespace Pigmo {

class ConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Pigmo
