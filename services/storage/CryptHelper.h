#pragma once
// Encrypted text, the form of every stored value: the UTF-8 bytes of a text, DES-CBC with the
// 8 key bytes doubling as the initialisation vector, PKCS#7 padding, standard Base64 without line
// breaks. "" encrypts to "" and back. DES with the key as IV is weak; it is kept because stored
// files and the support tooling rely on the format, not as protection.
//
// Keys: the runtime key (user model files), the dump key (the dump container) and the legacy key
// (files of older builds: a 4-character prefix and the first 4 characters of the device id).
// The first two and the prefix come from StorageSettings; they are read on first use.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/storage/StorageSettings.h"

namespace Tavo::Storage {

using KeyBytes = std::vector<uint8_t>;

// Malformed Base64, a cipher length that is not a multiple of 8, a bad padding or a bad key.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The text is not Base64 at all (as opposed to a wrong key or padding).
class Base64Error : public CryptoError {
public:
    using CryptoError::CryptoError;
};

class CryptHelper {
public:
    // Raise CryptoError (and StorageSettingsError when the settings are unusable).
    static std::string EncryptUnsafe(std::string_view text, std::span<const uint8_t> key,
                                     std::span<const uint8_t> iv);
    static std::string Encrypt(std::string_view text, std::span<const uint8_t> key);
    static std::string Encrypt(std::string_view text);
    static std::string DecryptUnsafe(std::string_view encrypted, std::span<const uint8_t> key,
                                     std::span<const uint8_t> iv);

    // Failures are logged and give "".
    static std::string Decrypt(std::string_view encrypted, std::span<const uint8_t> key);
    // The runtime key, then silently the legacy key.
    static std::string Decrypt(std::string_view encrypted);

    static std::string key();
    static std::string stdKey();
    static std::string legacyKey();
    static KeyBytes stdRuntimeBytesKey();
    static KeyBytes legacyBytesKey();
    static std::string GetUniqueDeviceID();

    // The ASCII bytes of a key text; CryptoError unless it is exactly 8 ASCII characters.
    static KeyBytes KeyBytesOf(std::string_view keyText);

    // Start-up (and tests) may set the settings and device id before first use; otherwise they
    // come from StorageSettings::DefaultPath() and the platform's device id.
    static void Initialize(const StorageSettings& settings, std::string deviceId);
    static void ResetForTests();
    static StorageSettings Settings();
};

// UTF-8 text to bytes and back; a leading byte-order mark is dropped when reading.
struct TavoEncoding {
    static std::vector<uint8_t> StringToBytes(std::string_view text);
    static std::string BytesToString(std::span<const uint8_t> bytes);
};

// No binary format exists; the type is kept for the serialized format enumeration.
class TavoBinaryFormatter {};

namespace Detail {
bool IsValidUtf8(std::string_view text);
}

}  // namespace Tavo::Storage
