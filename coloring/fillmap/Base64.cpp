/*
 * Converts between bytes and base64 text by way of 24-bit groups, three bytes to four characters.
 * The encoder indexes the alphabet and the decoder a reverse table built from it at compile time,
 * so the two stay in step. Empty input gives empty output both ways.
 */
#include "coloring/fillmap/Base64.h"

#include <array>
#include <stdexcept>

namespace Pigmo::Minigames::Coloring {

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> t{};
    // The -1 also covers '=', so padding anywhere but the end of the last group is rejected as a
    // foreign character.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[uint8_t(Alphabet[i])] = int8_t(i);
    return t;
}
constexpr auto Reverse = MakeReverse();
}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: the single byte 0x4D gives indexes 19 and 16, hence
        // "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("base64 text length is not a multiple of 4");
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            int d = 0;
            if (k >= 4 - pad) {
                if (c != '=') throw std::invalid_argument("base64 padding is malformed");
            } else {
                d = Reverse[uint8_t(c)];
                if (d < 0) throw std::invalid_argument("base64 text has a character outside the alphabet");
            }
            // A padding place shifts in six zero bits, so the first byte is at bits 23-16 whatever
            // the padding, and the pushes below just leave out the last one or two.
            v = (v << 6) | uint32_t(d);
        }
        out.push_back(uint8_t(v >> 16));
        if (pad < 2) out.push_back(uint8_t(v >> 8));
        if (pad < 1) out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace Pigmo::Minigames::Coloring
