#include "services/storage/TavoStorageIOHelper.h"

#include "engine/core/Log.h"

namespace Tavo::Storage::Detail {

namespace {
class NotUtf8Error : public std::runtime_error {
public:
    NotUtf8Error() : std::runtime_error("the decrypted text is not valid UTF-8") {}
};
}  // namespace

std::optional<Json> DecodeStoredRecord(StorageDomain& domain, const std::string& fileName, const std::string& stored) {
    if (stored.empty()) return std::nullopt;
    std::exception_ptr cryptoError, jsonError;
    for (const auto& key : domain.crypt().readKeys()) {
        std::string plain;
        try {
            plain = CryptHelper::DecryptUnsafe(stored, key, key);
        } catch (const CryptoError&) {
            cryptoError = std::current_exception();
            continue;
        }
        if (plain.empty()) return std::nullopt;
        if (!IsValidUtf8(plain)) {
            if (!jsonError) jsonError = std::make_exception_ptr(NotUtf8Error());
            continue;
        }
        try {
            return Json::parse(plain);
        } catch (const Json::parse_error&) {
            if (!jsonError) jsonError = std::current_exception();
        }
    }
    domain.MarkUnreadable(fileName);
    if (jsonError) std::rethrow_exception(jsonError);

    std::string why;
    try {
        std::rethrow_exception(cryptoError);
    } catch (const std::exception& e) {
        why = e.what();
    }
    Engine::Log::Write(Engine::LogLevel::Exception, "[" + domain.tag() + "] " + fileName +
                                                        " cannot be decrypted (" + why +
                                                        "); it is kept and copied aside as " + fileName +
                                                        ".unreadable before the next save");
    try {
        domain.exceptions().ReportException({"Load", fileName, cryptoError});
    } catch (const std::exception& e) {
        Engine::Log::Error("[" + domain.tag() + "] a failure handler raised: " + e.what());
    }
    return std::nullopt;
}

void WriteRecordText(StorageDomain& domain, const std::string& fileName, const std::string& json) {
    std::string text = domain.crypt().encrypt(json);
    auto storage = domain.defaultStorage();
    if (domain.IsMarkedUnreadable(fileName)) {
        std::string old = storage->Read(fileName);
        if (!old.empty()) {
            storage->Write(fileName + ".unreadable", old);
            Engine::Log::Warning("[" + domain.tag() + "] the unreadable " + fileName + " was kept as " + fileName +
                                 ".unreadable");
        }
        domain.ClearUnreadable(fileName);
    }
    storage->Write(fileName, text);
}

std::string LoadEncryptedText(StorageDomain& domain, const std::string& fileName) {
    auto storage = domain.defaultStorage();
    return storage->Exists(fileName) ? storage->Read(fileName) : std::string();
}

}  // namespace Tavo::Storage::Detail
