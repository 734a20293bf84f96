// The dump container and restore: a container text (first byte even) or the dump's JSON, which
// the target encrypts with the dump key (first byte odd), decoded and restored over the live
// framework's registered files, which are then loaded as the game would.

#include <nlohmann/json.hpp>

#include "fuzz/StorageSupport.h"
#include "services/storage/DumpModel.h"
#include "services/storage/TavoStorageIOHelper.h"
#include "services/storage/UserFilesOps.h"

namespace S = Tavo::Storage;
namespace Saves = Pigmo::Configs::Saves;

namespace {

template <class Record>
void Load(const char* name) {
    Record record;
    try {
        S::TavoStorageIOHelper::Load<Record>(name, record);
    } catch (const std::exception&) {  // raised by design; the user model reports it
    }
}

}  // namespace

PIGMO_FUZZ_TARGET {
    FuzzSupport::SetupStorage();
    if (size < 1) return 0;
    std::string text = FuzzSupport::Text(data + 1, size - 1);
    if (data[0] & 1)
        text = S::CryptHelper::Encrypt(text, S::CryptHelper::KeyBytesOf(S::CryptHelper::stdKey()));
    S::DumpModel dump;
    try {
        dump = S::DumpModel::FromEncryptedString(text);
    } catch (const nlohmann::json::exception&) {  // a container that decrypts to malformed JSON
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    }
    auto& domain = S::TavoStorage::domain();
    const std::vector<std::string> registered{"MainData", "SettingsData", "ProgressData"};
    S::Detail::RestoreDump(domain, dump, registered);
    Load<Saves::Main::MainData>("MainData");
    Load<Saves::Settings::SettingsData>("SettingsData");
    Load<Saves::Progress::ProgressData>("ProgressData");
    for (auto& name : registered) domain.defaultStorage()->Delete(name);
    (void)dump.ToEncryptedString();
    return 0;
}
