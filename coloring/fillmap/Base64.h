#pragma once
// Base64 (RFC 4648, with padding) for binary payloads kept inside JSON assets.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Pigmo::Minigames::Coloring {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Throws std::invalid_argument on a character outside the alphabet or a bad length.
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace Pigmo::Minigames::Coloring
