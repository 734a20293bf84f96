#pragma once
// The user-file dump: one record holding the stored text of every registered file, written as
// compact ordered JSON and encrypted with the dump key. Support staff read it from feedback;
// its `key` member is the key the entries were written under, so whoever holds the dump key
// can read the entries too. Never log a dump.

#include <cstdint>
#include <string>
#include <vector>

#include "services/storage/JsonRecord.h"

namespace Tavo::Storage {

namespace Detail {
// Decrypts with the ASCII bytes of a key text; a key that is not 8 ASCII characters or a text
// that does not decrypt is logged and gives "".
std::string DecryptWithKeyText(const std::string& encrypted, const std::string& keyText);
}  // namespace Detail

struct DumpFile {
    std::string key;
    std::string value;
    TAVO_RECORD(DumpFile, key, value)

    // A new record overwritten from the JSON that `value` decrypts to under `keyText`.
    template <TavoRecord T>
    T Decode(const std::string& keyText) const {
        T record;
        OverwriteFromJson(std::string_view(Detail::DecryptWithKeyText(value, keyText)), record);
        return record;
    }
};

struct BinaryDumpFile {
    std::string key;
    std::string value;
    TAVO_RECORD(BinaryDumpFile, key, value)
};

struct DumpModel {
    std::string key;
    std::vector<DumpFile> files;
    std::vector<DumpFile> prefs;              // never filled; kept in the format
    std::vector<BinaryDumpFile> binaryFiles;  // never filled; kept in the format
    TAVO_RECORD(DumpModel, key, files, prefs, binaryFiles)

    // The first entry of `files` with exactly this key, or null.
    const DumpFile* operator[](const std::string& fileKey) const;
    // The container text: this dump's JSON under the dump key.
    std::string ToEncryptedString() const;
    // A container that does not decrypt is logged and gives an empty dump.
    static DumpModel FromEncryptedString(const std::string& containerText);
};

struct DumpFileAttachment {
    std::string dumpName;
    std::vector<uint8_t> dumpFile;
};

}  // namespace Tavo::Storage
