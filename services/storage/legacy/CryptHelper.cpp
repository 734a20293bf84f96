/*
 * Puts this copy's error handling around the live helper's throwing calls. The overloads form a
 * chain: the text-only form supplies the legacy key, the next one uses the key as IV too, and the
 * three-argument form calls the live helper.
 */
#include "services/storage/legacy/CryptHelper.h"

#include "engine/core/Log.h"

namespace Tavo::Users {

using Base = Tavo::Storage::CryptHelper;

std::string CryptHelper::Encrypt(std::string_view text, std::span<const uint8_t> key,
                                 std::span<const uint8_t> iv) {
    return Base::EncryptUnsafe(text, key, iv);
}

std::string CryptHelper::Encrypt(std::string_view text, std::span<const uint8_t> key) {
    return Encrypt(text, key, key);
}

std::string CryptHelper::Encrypt(std::string_view text) {
    // Only this overload maps empty text to empty text; the others hand it on to EncryptUnsafe.
    if (text.empty()) return {};
    auto k = defaultBytesKey();
    return Encrypt(text, k);
}

std::string CryptHelper::Decrypt(std::string_view text, std::span<const uint8_t> key,
                                 std::span<const uint8_t> iv) {
    try {
        return Base::DecryptUnsafe(text, key, iv);
    } catch (const Tavo::Storage::Base64Error&) {
        throw;
    } catch (const Tavo::Storage::CryptoError&) {
        return {};
    }
}

std::string CryptHelper::Decrypt(std::string_view text, std::span<const uint8_t> key) {
    return Decrypt(text, key, key);
}

std::string CryptHelper::Decrypt(std::string_view text) {
    try {
        // Fetching the key is inside the try, so a failure there also ends as a log entry and "".
        auto k = defaultBytesKey();
        // The inner call has already turned a CryptoError into "" silently; what reaches the catch
        // below is what it lets through, such as malformed Base64.
        return Decrypt(text, k);
    } catch (const std::exception& e) {
        Engine::Log::Write(Engine::LogLevel::Exception,
                           std::string("[CryptHelper] cannot decrypt: ") + e.what());
        return {};
    }
}

std::string CryptHelper::key() { return Base::legacyKey(); }
std::string CryptHelper::stdKey() { return Base::stdKey(); }
KeyBytes CryptHelper::defaultBytesKey() { return Base::legacyBytesKey(); }

}  // namespace Tavo::Users
