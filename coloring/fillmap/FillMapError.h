#pragma once
// The error of a fill-map stream that cannot be decoded: a stream that ends early, a short pixel
// count, fields out of range, or a value an encoder cannot store.

#include <stdexcept>

namespace Pigmo::Minigames::Coloring {

class FillMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Pigmo::Minigames::Coloring
