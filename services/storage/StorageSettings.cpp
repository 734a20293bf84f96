/*
 * Loads the storage keys from a JSON file and refuses any set that is incomplete or of the wrong
 * length. LoadFile reads the text and hands it to FromJsonText, which parses it, takes the four
 * members and validates them before returning. Read, parse and content failures are raised as
 * StorageSettingsError, prefixed with the origin, which is the path when a file is loaded.
 */
#include "services/storage/StorageSettings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace Tavo::Storage {

namespace {
bool IsAscii(const std::string& s) {
    // The unsigned type matters: where char is signed, a byte such as 0xC3 would be negative and
    // pass the 0x80 test. A zero byte is refused as well.
    for (unsigned char c : s)
        if (c >= 0x80 || c == 0) return false;
    return true;
}

void Check(const std::string& origin, const char* member, const std::string& value, size_t length) {
    // size() counts bytes, which equals characters only for ASCII, so both tests are needed. The
    // message names the member and the wanted length but leaves the value out.
    if (value.size() != length || !IsAscii(value))
        throw StorageSettingsError(origin + ": " + member + " must be exactly " + std::to_string(length) +
                                   " ASCII character" + (length == 1 ? "" : "s"));
}
}  // namespace

void StorageSettings::Validate(const std::string& origin) const {
    Check(origin, "runtimeKey", runtimeKey, 8);
    Check(origin, "dumpKey", dumpKey, 8);
    Check(origin, "legacyKeyPrefix", legacyKeyPrefix, 4);
    Check(origin, "legacyKeyFiller", legacyKeyFiller, 1);
}

StorageSettings StorageSettings::FromJsonText(const std::string& text, const std::string& origin) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw StorageSettingsError(origin + ": not valid JSON: " + e.what());
    }
    // Text such as [] or 5 parses without error, so the shape is tested before members are looked
    // up.
    if (!j.is_object()) throw StorageSettingsError(origin + ": expected a JSON object");
    StorageSettings s;
    auto take = [&](const char* member, std::string& out) {
        // A member of another type, such as the number 12345678, is reported as missing too, since
        // no conversion to text is tried.
        auto it = j.find(member);
        if (it == j.end() || !it->is_string())
            throw StorageSettingsError(origin + ": " + member + " is missing");
        out = it->get<std::string>();
    };
    take("runtimeKey", s.runtimeKey);
    take("dumpKey", s.dumpKey);
    take("legacyKeyPrefix", s.legacyKeyPrefix);
    take("legacyKeyFiller", s.legacyKeyFiller);
    s.Validate(origin);
    return s;
}

StorageSettings StorageSettings::LoadFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = Engine::Files::ReadAllText(path, 1 << 20);
    } catch (const std::exception& e) {
        throw StorageSettingsError(path.string() + ": cannot be read: " + e.what());
    }
    // This stays outside the try block, so a parse or key error is not reported as a file that
    // cannot be read.
    return FromJsonText(text, path.string());
}

std::filesystem::path StorageSettings::DefaultPath() {
    return Engine::Platform::ContentPath() / "config" / "storage.json";
}

}  // namespace Tavo::Storage
