#pragma once
// Text helpers. Texts are UTF-8; lengths count UTF-16 units, as the stored data and the
// feedback service expect, but a cut never splits a code point.

#include <string>

namespace Tavo::Core {

class StringExtension {
public:
    // The longest prefix of at most `maximum` UTF-16 units that ends on a code point boundary
    // (a character outside the basic plane counts two). Empty text is returned as it is;
    // a negative maximum throws std::out_of_range.
    static std::string Truncate(const std::string& text, int maximum);
};

}  // namespace Tavo::Core
