#pragma once
// The legacy copy's crypt helper: one key, the device-derived legacy key, and the dump key.
// Same format as the live helper; only what is caught differs.

#include <span>
#include <string>
#include <string_view>

#include "services/storage/CryptHelper.h"

namespace Tavo::Users {

using Tavo::Storage::KeyBytes;

class CryptHelper {
public:
    static std::string Encrypt(std::string_view text, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv);
    static std::string Encrypt(std::string_view text, std::span<const uint8_t> key);
    // Under the legacy key.
    static std::string Encrypt(std::string_view text);

    // A wrong key, a wrong padding or a bad length give "" without a log entry; malformed Base64
    // raises Base64Error.
    static std::string Decrypt(std::string_view text, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv);
    static std::string Decrypt(std::string_view text, std::span<const uint8_t> key);
    // Under the legacy key; any error is logged and gives "".
    static std::string Decrypt(std::string_view text);

    static std::string key();     // the legacy key's text
    static std::string stdKey();  // the dump key
    static KeyBytes defaultBytesKey();
};

}  // namespace Tavo::Users
