#pragma once
// Numbered names for generated benchmark content ("b12", "C3_Animal4"). Built by appending:
// g++ 12 at -O2 reports a false -Wrestrict on `"b" + std::to_string(n)`.

#include <string>

namespace Bench {

inline std::string Name(const char* prefix, long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

}  // namespace Bench
