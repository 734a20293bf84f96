/*
 * Makes user-typed text fit for XML and HTML, and supplies random ids and Base64 data. Each
 * function stands alone and returns a new string; the only state kept between calls is the random
 * generator. UTF-8 is decoded by hand because XML's rules apply to code points, not bytes.
 */
#include "services/feedback/FeedbackText.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include <nettle/base64.h>

namespace Tavo::Users::UserSaves {

namespace {
bool XmlAllowed(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
}  // namespace

// The lead byte gives the sequence length and its top bits; each following byte adds six more. E2
// 82 AC starts as 0x2, becomes 0x82, then 0x20AC, and its three bytes are copied unchanged.
std::string DropXmlForbidden(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms are not valid UTF-8 either.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && c >= kMin[n] && XmlAllowed(c)) out.append(s.substr(i, n));
        // After a broken sequence only the lead byte is skipped, so C3 41 still yields the letter
        // A. An overlong C0 80 has the right shape and is dropped whole.
        i += ok ? n : 1;
    }
    return out;
}

std::string HtmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` would match without moving `i`, and the loop would never end.
    if (from.empty()) return text;
    std::string out;
    size_t i = 0;
    // The search goes on behind each match in the source, so inserted text is not searched again:
    // aa to b turns aaa into ba.
    for (size_t p; (p = text.find(from, i)) != std::string::npos; i = p + from.size())
        out.append(text, i, p - i).append(to);
    out.append(text, i, std::string::npos);
    return out;
}

std::string NewGuid() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    uint64_t hi = rng(), lo = rng();
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10
    // 32 hex digits, four hyphens and the terminator.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32),
                  unsigned((hi >> 16) & 0xFFFF), unsigned(hi & 0xFFFF), unsigned(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

std::string Base64(const void* data, size_t size) {
    // The raw encoder writes no terminator, so the length must be exact: 5 bytes give 8
    // characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(size), '\0');
    base64_encode_raw(reinterpret_cast<char*>(out.data()), size, static_cast<const uint8_t*>(data));
    return out;
}

}  // namespace Tavo::Users::UserSaves
