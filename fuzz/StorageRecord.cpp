// The storage load path of a record file: Base64, DES, PKCS#7 padding, UTF-8, JSON and the
// record overwrite, under the runtime key (live framework) and the legacy key (old framework).
// The first byte picks the framework (bit 0) and whether the rest is the stored text itself
// (bit 1 clear) or plain JSON the target encrypts first, so the fuzzer gets past the cipher.

#include <nlohmann/json.hpp>

#include "fuzz/StorageSupport.h"
#include "services/storage/TavoStorageIOHelper.h"

namespace S = Tavo::Storage;
namespace Saves = Pigmo::Configs::Saves;

namespace {

template <class Helper, class Record>
void Load(const char* name) {
    Record record;
    try {
        Helper::template Load<Record>(name, record);
    } catch (const std::exception&) {
        // Raised by design (malformed JSON, another shape, text that is not UTF-8); the user
        // model above catches, reports and keeps its defaults.
    }
    (void)S::ToJsonText(record);
}

template <class Helper>
void LoadAll(S::StorageDomain& domain, const std::string& stored) {
    auto storage = domain.defaultStorage();
    for (const char* name : {"MainData", "SettingsData", "ProgressData"}) storage->Write(name, stored);
    Load<Helper, Saves::Main::MainData>("MainData");
    Load<Helper, Saves::Settings::SettingsData>("SettingsData");
    Load<Helper, Saves::Progress::ProgressData>("ProgressData");
}

}  // namespace

PIGMO_FUZZ_TARGET {
    FuzzSupport::SetupStorage();
    if (size < 1) return 0;
    const bool legacy = data[0] & 1, plain = data[0] & 2;
    std::string text = FuzzSupport::Text(data + 1, size - 1);
    if (legacy) {
        auto& domain = Tavo::Users::Storage::Old::TavoStorage::domain();
        if (plain) text = S::CryptHelper::Encrypt(text, S::CryptHelper::legacyBytesKey());
        LoadAll<Tavo::Users::TavoUserIOHelper>(domain, text);
    } else {
        auto& domain = S::TavoStorage::domain();
        if (plain) text = S::CryptHelper::Encrypt(text, S::CryptHelper::stdRuntimeBytesKey());
        LoadAll<S::TavoStorageIOHelper>(domain, text);
    }
    return 0;
}
