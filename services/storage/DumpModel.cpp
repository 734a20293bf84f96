/*
 * Turns a dump into encrypted JSON text and back with the dump key, where writing throws on
 * failure but reading logs an undecryptable text and yields an empty dump.
 */
#include "services/storage/DumpModel.h"

#include "engine/core/Log.h"
#include "services/storage/CryptHelper.h"

namespace Tavo::Storage {

namespace Detail {
std::string DecryptWithKeyText(const std::string& encrypted, const std::string& keyText) {
    if (encrypted.empty()) return {};
    KeyBytes key;
    try {
        // Converted here because CryptHelper::Decrypt catches only its own failures, not those of
        // building its key argument.
        key = CryptHelper::KeyBytesOf(keyText);
    } catch (const CryptoError& e) {
        Engine::Log::Write(Engine::LogLevel::Exception,
                           std::string("[CryptHelper] cannot decrypt: ") + e.what());
        return {};
    }
    return CryptHelper::Decrypt(encrypted, key);
}
}  // namespace Detail

// The pointer refers into `files`, so changing that vector may invalidate it.
const DumpFile* DumpModel::operator[](const std::string& fileKey) const {
    for (auto& f : files)
        if (f.key == fileKey) return &f;
    return nullptr;
}

std::string DumpModel::ToEncryptedString() const {
    return CryptHelper::Encrypt(ToJsonText(*this), CryptHelper::KeyBytesOf(CryptHelper::stdKey()));
}

DumpModel DumpModel::FromEncryptedString(const std::string& containerText) {
    DumpModel dump;
    // The decrypted temporary lives until this call ends, which keeps the view valid.
    OverwriteFromJson(std::string_view(Detail::DecryptWithKeyText(containerText, CryptHelper::stdKey())),
                      dump);
    return dump;
}

}  // namespace Tavo::Storage
