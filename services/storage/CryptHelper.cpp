/*
 * Encrypts and decrypts stored text with DES-CBC and Base64, and holds the process-wide keys for
 * it. The first call that needs a key loads the settings and device id, derives the runtime and
 * legacy key bytes and keeps them until Initialize or ResetForTests changes them. Public accessors
 * lock the mutex, call Current and return copies, so the cipher work itself runs without the lock.
 * The Unsafe methods throw, while the Decrypt overloads turn failures into a log entry and "".
 */
#include "services/storage/CryptHelper.h"

#include <mutex>
#include <optional>

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Tavo::Storage {

namespace {

// The settings and device id together with the key bytes derived from them. They are replaced as a
// whole, so the derived bytes always match their sources.
struct Keys {
    StorageSettings settings;
    std::string deviceId;
    KeyBytes runtime;
    KeyBytes legacy;
};

// Guards both optionals below. It is not recursive: code that already holds it must use Current,
// not a public accessor such as stdRuntimeBytesKey, which would lock again.
std::mutex g_mutex;
std::optional<Keys> g_keys;
// The message of a refused settings file. While it is set, Current throws it again without
// rereading the file or logging a second time.
std::optional<std::string> g_settingsError;

// Encoding.ASCII: one '?' per non-ASCII code point.
KeyBytes AsciiBytes(std::string_view text) {
    KeyBytes out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A
        // stray byte counts as 1, so the loop always advances. For example, the two bytes C3 A9
        // give a single '?'.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(c < 0x80 ? c : '?');
        i += len;
    }
    return out;
}

// The first `n` code points of a UTF-8 text.
std::string Utf8Prefix(const std::string& text, size_t n, size_t* taken) {
    size_t i = 0, count = 0;
    while (i < text.size() && count < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i += len;
        ++count;
    }
    *taken = count;
    // A sequence cut off at the end of the text can carry i past the size, hence the limit.
    return text.substr(0, std::min(i, text.size()));
}

// Takes the first four code points of the device id and appends the filler once for each one
// missing: an id of "ab" is followed by two fillers, an empty id gives four.
std::string DeviceIdPart(const Keys& k) {
    size_t taken = 0;
    std::string part = Utf8Prefix(k.deviceId, 4, &taken);
    for (; taken < 4; ++taken) part += k.settings.legacyKeyFiller;
    return part;
}

// Returns the loaded keys, loading them on first use. The reference is only good while the lock is
// held, because Initialize may replace the object; callers therefore copy what they need out of
// it.
Keys& Current() {
    // Caller holds g_mutex.
    if (g_keys) return *g_keys;
    if (g_settingsError) throw StorageSettingsError(*g_settingsError);
    StorageSettings s;
    try {
        s = StorageSettings::LoadFile(StorageSettings::DefaultPath());
    } catch (const StorageSettingsError& e) {
        g_settingsError = e.what();
        Engine::Log::Error(std::string("[Storage] storage settings refused: ") + e.what());
        throw;
    }
    // The key bytes start empty because DeviceIdPart needs the settings and device id already in
    // place. The global is set last, so an exception on the way leaves no half-built keys behind.
    Keys k{s, Engine::Platform::DeviceUniqueIdentifier(), {}, {}};
    k.runtime = AsciiBytes(s.runtimeKey);
    k.legacy = AsciiBytes(s.legacyKeyPrefix + DeviceIdPart(k));
    g_keys = std::move(k);
    return *g_keys;
}

// Nettle receives bare pointers for the key and vector, so a short span would be read past its
// end. This must run before des_set_key and before the vector is copied.
void CheckKey(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != DES_KEY_SIZE)
        throw CryptoError("DES key must be 8 bytes, got " + std::to_string(key.size()));
    if (iv.size() != DES_BLOCK_SIZE)
        throw CryptoError("DES initialisation vector must be 8 bytes, got " + std::to_string(iv.size()));
}

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    // The raw encoder writes no terminator and fills exactly this length, four characters for
    // every started group of three bytes: 8 cipher bytes become 12 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

// Whitespace is removed first so that wrapped text passes and the length test counts only real
// characters. The buffer is sized by an upper bound, and n brings back the true count: 12
// characters reserve 9 bytes, of which one '=' leaves 8.
std::vector<uint8_t> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.size() % 4 != 0) throw Base64Error("The input is not a valid Base-64 string (length)");
    std::vector<uint8_t> out(BASE64_DECODE_LENGTH(clean.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    size_t n = out.size();
    if (!base64_decode_update(&ctx, &n, out.data(), clean.size(), clean.data()) || !base64_decode_final(&ctx))
        throw Base64Error("The input is not a valid Base-64 string");
    out.resize(n);
    return out;
}

void LogDecryptFailure(const std::exception& e) {
    Engine::Log::Write(Engine::LogLevel::Exception, std::string("[CryptHelper] cannot decrypt: ") + e.what());
}

}  // namespace

namespace Detail {
// Decodes each sequence into its code point, so that well-formed bits with a forbidden value are
// caught too. E2 82 AC yields 0x20AC and passes; C0 80 yields 0, which fits in one byte, and is
// refused as overlong.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c >> 5) == 6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            len = 4;
            cp = c & 0x07;
        } else
            return false;
        // Checked before the continuation bytes are read, so a truncated last sequence is refused
        // without reading past the end.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}
}  // namespace Detail

std::string CryptHelper::EncryptUnsafe(std::string_view text, std::span<const uint8_t> key,
                                       std::span<const uint8_t> iv) {
    if (text.empty()) return {};
    CheckKey(key, iv);
    des_ctx ctx;
    des_set_key(&ctx, key.data());  // weak keys still get a schedule; parity is ignored
    // Padding is always added, from 1 to 8 bytes: 5 bytes of text get three bytes of value 3, and
    // 8 bytes get a whole block of 8s. The decryptor relies on there being at least one.
    size_t pad = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
    std::vector<uint8_t> plain(text.begin(), text.end());
    plain.insert(plain.end(), pad, uint8_t(pad));
    std::vector<uint8_t> cipher(plain.size());
    uint8_t vector[DES_BLOCK_SIZE];
    // CBC overwrites the vector as it goes, so it works on a copy and leaves the caller's bytes
    // alone.
    std::copy(iv.begin(), iv.end(), vector);
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, vector,
                plain.size(), cipher.data(), plain.data());
    return Base64Encode(cipher);
}

std::string CryptHelper::DecryptUnsafe(std::string_view encrypted, std::span<const uint8_t> key,
                                       std::span<const uint8_t> iv) {
    if (encrypted.empty()) return {};
    CheckKey(key, iv);
    auto cipher = Base64Decode(encrypted);
    // Text made only of whitespace decodes to nothing and stops here, which also guarantees that
    // plain.back() below has a byte to read.
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0)
        throw CryptoError("Length of the data to decrypt is invalid (" + std::to_string(cipher.size()) +
                          " bytes)");
    des_ctx ctx;
    des_set_key(&ctx, key.data());
    std::vector<uint8_t> plain(cipher.size());
    uint8_t vector[DES_BLOCK_SIZE];
    std::copy(iv.begin(), iv.end(), vector);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, vector,
                cipher.size(), plain.data(), cipher.data());
    uint8_t pad = plain.back();
    bool ok = pad >= 1 && pad <= DES_BLOCK_SIZE;
    // The pad is at most 8 and the data at least 8 bytes, so the index cannot go below zero. A
    // wrong key usually shows up as a failure here.
    for (size_t k = 0; ok && k < pad; ++k) ok = plain[plain.size() - 1 - k] == pad;
    if (!ok) throw CryptoError("Padding is invalid and cannot be removed.");
    plain.resize(plain.size() - pad);
    return TavoEncoding::BytesToString(plain);
}

std::string CryptHelper::Encrypt(std::string_view text, std::span<const uint8_t> key) {
    return EncryptUnsafe(text, key, key);
}

std::string CryptHelper::Encrypt(std::string_view text) {
    if (text.empty()) return {};
    auto k = stdRuntimeBytesKey();
    return Encrypt(text, k);
}

// Since every std::exception becomes "", a caller cannot tell a failure from an encrypted empty
// text, and a key of the wrong size is logged rather than thrown.
std::string CryptHelper::Decrypt(std::string_view encrypted, std::span<const uint8_t> key) {
    try {
        return DecryptUnsafe(encrypted, key, key);
    } catch (const std::exception& e) {
        LogDecryptFailure(e);
        return {};
    }
}

std::string CryptHelper::Decrypt(std::string_view encrypted) {
    if (encrypted.empty()) return {};
    try {
        KeyBytes runtime = stdRuntimeBytesKey();
        try {
            // Any CryptoError, including malformed Base64, leads to the second attempt with the
            // legacy key. Only a failure of that attempt, or another kind of exception, reaches
            // the log.
            return DecryptUnsafe(encrypted, runtime, runtime);
        } catch (const CryptoError&) {
        }
        KeyBytes legacy = legacyBytesKey();
        return DecryptUnsafe(encrypted, legacy, legacy);
    } catch (const std::exception& e) {
        LogDecryptFailure(e);
        return {};
    }
}

std::string CryptHelper::key() {
    std::lock_guard lock(g_mutex);
    return Current().settings.runtimeKey;
}

std::string CryptHelper::stdKey() {
    std::lock_guard lock(g_mutex);
    return Current().settings.dumpKey;
}

std::string CryptHelper::legacyKey() {
    std::lock_guard lock(g_mutex);
    auto& k = Current();
    return k.settings.legacyKeyPrefix + DeviceIdPart(k);
}

KeyBytes CryptHelper::stdRuntimeBytesKey() {
    std::lock_guard lock(g_mutex);
    return Current().runtime;
}

KeyBytes CryptHelper::legacyBytesKey() {
    std::lock_guard lock(g_mutex);
    return Current().legacy;
}

std::string CryptHelper::GetUniqueDeviceID() {
    std::lock_guard lock(g_mutex);
    return DeviceIdPart(Current());
}

// Unlike AsciiBytes, this refuses non-ASCII text instead of substituting '?', and it refuses NUL
// as well. Six letters and a two-byte character make 8 bytes but still fail.
KeyBytes CryptHelper::KeyBytesOf(std::string_view keyText) {
    bool ascii = true;
    for (unsigned char c : keyText) ascii = ascii && c < 0x80 && c != 0;
    if (keyText.size() != DES_KEY_SIZE || !ascii)
        throw CryptoError("a key must be exactly 8 ASCII characters (got " + std::to_string(keyText.size()) +
                          " bytes)");
    return KeyBytes(keyText.begin(), keyText.end());
}

void CryptHelper::Initialize(const StorageSettings& settings, std::string deviceId) {
    // Validation comes before the lock and any change, so refused settings leave the previous keys
    // in use.
    settings.Validate("storage settings");
    std::lock_guard lock(g_mutex);
    Keys k{settings, std::move(deviceId), {}, {}};
    k.runtime = AsciiBytes(settings.runtimeKey);
    k.legacy = AsciiBytes(settings.legacyKeyPrefix + DeviceIdPart(k));
    g_keys = std::move(k);
    // Clears a remembered load failure, so valid settings given here also recover from an unusable
    // file.
    g_settingsError.reset();
}

void CryptHelper::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_keys.reset();
    g_settingsError.reset();
}

StorageSettings CryptHelper::Settings() {
    std::lock_guard lock(g_mutex);
    return Current().settings;
}

std::vector<uint8_t> TavoEncoding::StringToBytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string TavoEncoding::BytesToString(std::span<const uint8_t> bytes) {
    // Drops only one leading mark, EF BB BF; a text that began with it before encryption comes
    // back without it.
    size_t skip = (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    return std::string(bytes.begin() + long(skip), bytes.end());
}

}  // namespace Tavo::Storage
