/*
 * Converts exact decimals to and from text and keeps an event's parameters in a small ordered
 * list. Parse counts the digits after the point as the scale, and ToString puts the point back
 * from it, so trailing zeros survive. Parameter lookups are linear scans, and Add relies on one to
 * keep names unique.
 */
#include "services/analytics/AnalyticsValue.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Tavo::Analytics {

Decimal Decimal::Parse(std::string_view text) {
    Decimal d;
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    bool digits = false, dot = false;
    uint64_t m = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (c < '0' || c > '9')
            throw std::invalid_argument("Decimal.Parse: \"" + std::string(text) + "\" is not a number");
        // Checked before the multiplication: a mantissa up to 922337203685477579 leaves room for
        // any next digit, so the later cast to int64_t cannot overflow. The scale stops at 18.
        if (m > (uint64_t(std::numeric_limits<int64_t>::max()) - 9) / 10 || d.scale == 18)
            throw std::invalid_argument("Decimal.Parse: \"" + std::string(text) + "\" has too many digits");
        m = m * 10 + uint64_t(c - '0');
        digits = true;
        if (dot) ++d.scale;
    }
    if (!digits) throw std::invalid_argument("Decimal.Parse: \"" + std::string(text) + "\" is not a number");
    d.mantissa = negative ? -int64_t(m) : int64_t(m);
    return d;
}

std::string Decimal::ToString() const {
    // Adding 1 before negating keeps the smallest int64_t in range, since its plain negation does
    // not fit.
    uint64_t m = mantissa < 0 ? uint64_t(-(mantissa + 1)) + 1 : uint64_t(mantissa);
    std::string digits = std::to_string(m);
    if (scale > 0) {
        // Pads so that a digit stands before the point: mantissa -5 with scale 2 goes from "5" to
        // "005", then "0.05", and returns "-0.05".
        if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
        digits.insert(digits.size() - scale, 1, '.');
    }
    return (mantissa < 0 ? "-" : "") + digits;
}

bool Decimal::operator==(const Decimal& o) const {
    // Equal values at different scales (1.5 and 1.50) compare equal.
    __int128 a = mantissa, b = o.mantissa;
    // Only the side with the smaller scale is multiplied: 1.5 against 1.50 turns 15 into 150.
    // Scales from Parse differ by at most 18, which fits in 128 bits.
    for (int s = scale; s < o.scale; ++s) a *= 10;
    for (int s = o.scale; s < scale; ++s) b *= 10;
    return a == b;
}

void AnalyticsParams::Add(std::string name, AnalyticsValue value) {
    if (Contains(name))
        throw std::invalid_argument("AddParam: an item with the same key has already been added. Key: " +
                                    name);
    _entries.emplace_back(std::move(name), std::move(value));
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view name) const {
    for (auto& e : _entries)
        if (e.first == name) return &e.second;
    return nullptr;
}

bool AnalyticsParams::Remove(std::string_view name) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

}  // namespace Tavo::Analytics
