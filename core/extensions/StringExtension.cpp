#include "core/extensions/StringExtension.h"

#include <stdexcept>

namespace Tavo::Core {

namespace {
// Length in bytes of the UTF-8 sequence at `i` and its UTF-16 length. A malformed byte counts
// as one byte and one unit (it decodes to one replacement character).
void NextCodePoint(const std::string& s, size_t i, size_t& bytes, int& units) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    size_t need = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    bytes = 1;
    units = 1;
    if (need <= 1 || i + need > s.size()) return;
    for (size_t k = 1; k < need; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return;
    bytes = need;
    units = need == 4 ? 2 : 1;
}
}  // namespace

std::string StringExtension::Truncate(const std::string& text, int maximum) {
    if (text.empty()) return text;
    if (maximum < 0)
        throw std::out_of_range("StringExtension.Truncate: maximum " + std::to_string(maximum) +
                                " is negative");
    size_t i = 0;
    int count = 0;
    while (i < text.size()) {
        size_t bytes;
        int units;
        NextCodePoint(text, i, bytes, units);
        if (count + units > maximum) break;
        count += units;
        i += bytes;
    }
    return text.substr(0, i);
}

}  // namespace Tavo::Core
