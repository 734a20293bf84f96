/*
 * Expands numbered placeholders in a format text. Format scans once from left to right, copies
 * literal text, and splits a placeholder into pattern, alignment and index before FormatValue
 * writes the chosen argument and the result is padded. FormatValue picks a writer by the
 * argument's type first and by the pattern second; fixed decimals and custom patterns both round
 * through Digits. No state is kept between calls.
 */
#include "core/extensions/CompositeFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tavo::Core {

namespace {

// Ties follow nearbyint in the default rounding mode: 0.125 at 2 decimals scales to 12.5, rounds
// to 12 and prints 0.12, while 0.375 scales to 37.5, rounds to 38 and prints 0.38.
std::string Digits(double v, int decimals) {
    // Rounds half to even at `decimals` places, as the number formats of the stored data expect.
    double scale = std::pow(10.0, decimals);
    double scaled = std::nearbyint(v * scale);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, scaled / scale);
    return buf;
}

// Accepts only 0, # and at most one dot, which lets ApplyPattern split at the first dot without
// checking again. Empty text is no pattern, so the caller falls through to the general form.
bool IsCustomPattern(std::string_view pattern) {
    if (pattern.empty()) return false;
    int dots = 0;
    for (char c : pattern) {
        if (c == '.')
            ++dots;
        else if (c != '0' && c != '#')
            return false;
    }
    return dots <= 1;
}

std::string ApplyPattern(double v, std::string_view pattern) {
    size_t dot = pattern.find('.');
    std::string_view whole = pattern.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    int minWhole = 0;
    for (char c : whole)
        if (c == '0') ++minWhole;
    int minFrac = 0;
    for (char c : frac)
        if (c == '0') ++minFrac;
    int maxFrac = int(frac.size());
    bool negative = std::signbit(v) && v != 0;
    std::string text = Digits(std::fabs(v), maxFrac);
    // Drop optional trailing decimals ('#').
    if (maxFrac > 0) {
        size_t p = text.find('.');
        size_t keep = text.size();
        while (keep > p + 1 + size_t(minFrac) && text[keep - 1] == '0') --keep;
        text.resize(keep);
        if (text.back() == '.') text.pop_back();
    }
    size_t p = text.find('.');
    std::string intPart = text.substr(0, p);
    std::string rest = p == std::string::npos ? std::string{} : text.substr(p);
    // A lone zero before the dot is written only if the pattern asks for it: 0.5 gives .5 with #.#
    // and 0.5 with 0.#.
    if (intPart == "0" && minWhole == 0) intPart.clear();
    while (int(intPart.size()) < minWhole) intPart.insert(intPart.begin(), '0');
    std::string out = intPart + rest;
    // Zero under # has lost its only digit by now, so one is put back.
    if (out.empty()) out.push_back('0');
    // A negative value that rounds to zero drops its sign: -0.004 with 0.00 writes 0.00.
    bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero) out.insert(out.begin(), '-');
    return out;
}

// Reads plain digits; empty text or another character gives the fallback. The check on n comes
// before the next digit is added, so the largest result is 999 and int cannot overflow.
int ParseCount(std::string_view s, int fallback) {
    if (s.empty()) return fallback;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9' || n > 99) return fallback;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string CompositeFormat::FormatValue(const FormatArg& value, std::string_view pattern) {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    if (auto b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    char kind = pattern.empty() ? 0 : pattern[0];
    if (auto i = std::get_if<int64_t>(&value)) {
        if (kind == 'D' || kind == 'd') {
            int width = ParseCount(pattern.substr(1), 0);
            // Adding one before negating keeps the smallest int64_t in range, as its plain
            // negation does not fit: for -5 this is 4 + 1 = 5.
            uint64_t magnitude = *i < 0 ? uint64_t(-(*i + 1)) + 1 : uint64_t(*i);
            std::string digits = std::to_string(magnitude);
            while (int(digits.size()) < width) digits.insert(digits.begin(), '0');
            return (*i < 0 ? "-" : "") + digits;
        }
        if (kind == 'F' || kind == 'f') return Digits(double(*i), ParseCount(pattern.substr(1), 2));
        if (IsCustomPattern(pattern)) return ApplyPattern(double(*i), pattern);
        return std::to_string(*i);
    }
    double d = std::get<double>(value);
    if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
    if (kind == 'F' || kind == 'f') return Digits(d, ParseCount(pattern.substr(1), 2));
    if (IsCustomPattern(pattern)) return ApplyPattern(d, pattern);
    // Shortest text that reads back the same, as a general format would write it.
    char buf[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

std::string CompositeFormat::Format(std::string_view format, const FormatArgs& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError("Format: unmatched '}' at " + std::to_string(i) + " in \"" +
                              std::string(format) + "\"");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw FormatError("Format: unclosed '{' at " + std::to_string(i) + " in \"" +
                              std::string(format) + "\"");
        std::string_view body = format.substr(i + 1, close - i - 1);
        std::string_view pattern;
        // The colon is cut first, so a comma inside the pattern is not taken for an alignment:
        // 0,5:0.0 splits into index 0, alignment 5 and pattern 0.0.
        if (size_t colon = body.find(':'); colon != std::string_view::npos) {
            pattern = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        int alignment = 0;
        if (size_t comma = body.find(','); comma != std::string_view::npos) {
            std::string_view a = body.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            bool left = !a.empty() && a.front() == '-';
            if (left) a.remove_prefix(1);
            int n = ParseCount(a, -1);
            if (n < 0) throw FormatError("Format: bad alignment in \"" + std::string(format) + "\"");
            alignment = left ? -n : n;
            body = body.substr(0, comma);
        }
        while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
        int index = ParseCount(body, -1);
        if (body.empty() || index < 0)
            throw FormatError("Format: bad placeholder {" + std::string(body) + "} in \"" +
                              std::string(format) + "\"");
        if (size_t(index) >= args.size())
            throw FormatError("Format: placeholder {" + std::to_string(index) + "} but " +
                              std::to_string(args.size()) + " argument(s) in \"" + std::string(format) +
                              "\"");
        std::string value = FormatValue(args[size_t(index)], pattern);
        // The width is a minimum, so longer text is kept whole. A negative alignment pads on the
        // right: ab at -4 becomes ab and two spaces.
        size_t width = size_t(alignment < 0 ? -alignment : alignment);
        if (value.size() < width) {
            std::string pad(width - value.size(), ' ');
            value = alignment < 0 ? value + pad : pad + value;
        }
        out += value;
        i = close + 1;
    }
    return out;
}

}  // namespace Tavo::Core
