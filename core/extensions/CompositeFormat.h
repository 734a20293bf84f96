#pragma once
// Composite formatting with numbered placeholders: "{index[,alignment][:format]}", "{{" and "}}"
// for literal braces. Arguments are texts, integers, floating-point numbers or booleans (written
// "True"/"False"). Numeric formats: custom patterns of '0' (a digit always written), '#' (a digit
// when significant) and one '.', e.g. "00" or "0.00"; "D<n>" pads an integer to n digits and
// "F<n>" writes n decimals. Other format texts are ignored. Halves round to even.
// User text is only ever an argument, never the format: formats come from designer data.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tavo::Core {

using FormatArg = std::variant<std::string, int64_t, double, bool>;
using FormatArgs = std::vector<FormatArg>;

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CompositeFormat {
public:
    // Throws FormatError for an unbalanced brace, a malformed placeholder or an index past the
    // arguments.
    static std::string Format(std::string_view format, const FormatArgs& args);
    // One argument as a placeholder with `pattern` (the part after ':') would write it.
    static std::string FormatValue(const FormatArg& value, std::string_view pattern);
};

// Argument helpers, so call sites can write Args("a", 3, 1.5).
inline FormatArg Arg(const char* s) { return std::string(s); }
inline FormatArg Arg(std::string s) { return s; }
inline FormatArg Arg(std::string_view s) { return std::string(s); }
inline FormatArg Arg(bool b) { return b; }
inline FormatArg Arg(float f) { return double(f); }
inline FormatArg Arg(double d) { return d; }
template <class I>
requires std::is_integral_v<I>
inline FormatArg Arg(I i) { return int64_t(i); }
template <class... A>
FormatArgs Args(A&&... a) {
    return FormatArgs{Arg(std::forward<A>(a))...};
}

}  // namespace Tavo::Core
