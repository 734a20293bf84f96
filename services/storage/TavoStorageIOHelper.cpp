/*
 * Turns stored text into record JSON and back, and keeps a file that could not be read from being
 * overwritten by the next save. Decoding tries the domain's keys in turn and marks the file name
 * when none gives JSON. WriteRecordText looks at that mark and sets the old file aside before it
 * writes. The mark lives in the domain's memory, so the protection depends on a load having failed
 * earlier in the same process.
 */
#include "services/storage/TavoStorageIOHelper.h"

#include "engine/core/Log.h"

namespace Tavo::Storage::Detail {

namespace {
class NotUtf8Error : public std::runtime_error {
public:
    NotUtf8Error() : std::runtime_error("the decrypted text is not valid UTF-8") {}
};
}  // namespace

// The attempt can hold JSON and errors together: if the first key fails and the second works, the
// first error stays set. Callers therefore have to test json before the errors.
DecodeAttempt TryDecodeRecord(const StorageCrypt& crypt, const std::string& stored) {
    DecodeAttempt a;
    for (const auto& key : crypt.readKeys()) {
        std::string plain;
        try {
            plain = CryptHelper::DecryptUnsafe(stored, key, key);
        } catch (const CryptoError&) {
            a.cryptoError = std::current_exception();
            continue;
        }
        // An empty plain text counts as an empty object, so the record keeps its current values;
        // parsing "" would raise instead.
        if (plain.empty()) {
            a.json = Json::object();
            return a;
        }
        if (!IsValidUtf8(plain)) {
            // Only the first such error is kept, while cryptoError above is overwritten by each
            // failing key.
            if (!a.jsonError) a.jsonError = std::make_exception_ptr(NotUtf8Error());
            continue;
        }
        try {
            a.json = Json::parse(plain);
            return a;
        } catch (const Json::parse_error&) {
            if (!a.jsonError) a.jsonError = std::current_exception();
        }
    }
    return a;
}

std::string ErrorMessage(const std::exception_ptr& e) {
    // With no keys to try there is no error either, and the message is empty.
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::optional<Json> DecodeStoredRecord(StorageDomain& domain, const std::string& fileName,
                                       const std::string& stored) {
    if (stored.empty()) return std::nullopt;
    auto a = TryDecodeRecord(domain.crypt(), stored);
    if (a.json) return a.json;
    // Marking comes before the rethrow so that both kinds of failure protect the file.
    domain.MarkUnreadable(fileName);
    if (a.jsonError) std::rethrow_exception(a.jsonError);

    Engine::Log::Write(Engine::LogLevel::Exception,
                       "[" + domain.tag() + "] " + fileName + " cannot be decrypted (" +
                           ErrorMessage(a.cryptoError) + "); it is kept and copied aside as " + fileName +
                           ".unreadable before the next save");
    try {
        // A handler that raises must not turn this failure into an exception for the loader, so it
        // is only logged.
        domain.exceptions().ReportException({"Load", fileName, a.cryptoError});
    } catch (const std::exception& e) {
        Engine::Log::Error("[" + domain.tag() + "] a failure handler raised: " + e.what());
    }
    return std::nullopt;
}

void WriteRecordText(StorageDomain& domain, const std::string& fileName, const std::string& json) {
    // Encrypting first means a failure here leaves the stored file and its mark untouched.
    std::string text = domain.crypt().encrypt(json);
    auto storage = domain.defaultStorage();
    if (domain.IsMarkedUnreadable(fileName)) {
        // One aside copy per damaged file: an earlier one keeps its name.
        if (storage->Exists(fileName)) {
            std::string aside = fileName + ".unreadable";
            // For a file named save, the names tried are save.unreadable, then save.unreadable-2,
            // save.unreadable-3 and so on, up to 99.
            for (int n = 2; storage->Exists(aside) && n < 100; ++n)
                aside = fileName + ".unreadable-" + std::to_string(n);
            storage->KeepAside(fileName, aside);
            Engine::Log::Warning("[" + domain.tag() + "] the unreadable " + fileName + " was kept as " +
                                 aside);
        }
        // The mark goes only after KeepAside has returned. If that raises, the write below is not
        // reached and the next save tries again.
        domain.ClearUnreadable(fileName);
    }
    storage->Write(fileName, text);
}

// A missing file and an empty one both give an empty string.
std::string LoadEncryptedText(StorageDomain& domain, const std::string& fileName) {
    auto storage = domain.defaultStorage();
    return storage->Exists(fileName) ? storage->Read(fileName) : std::string();
}

}  // namespace Tavo::Storage::Detail
