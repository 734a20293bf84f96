#pragma once
// A scene component that moves the registered user files from a list of backends to one target
// and then makes the target the default storage. Scenes bind it; the game's code does not call it.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "services/storage/UserFilesConfig.h"

namespace Tavo::Storage {

class UserFilesMigrationController : public Engine::Component {
public:
    std::shared_ptr<UserFilesConfig> _userFilesConfig;
    std::vector<StorageType> _sourceStorageTypes;
    StorageType _targetStorageType = StorageType::None;

    void Migrate() {
        if (_userFilesConfig)
            for (auto source : _sourceStorageTypes)
                if (source != StorageType::None) _userFilesConfig->Migrate(source, _targetStorageType);
        if (_targetStorageType != StorageType::None)
            TavoStorage::OverrideStorage(*TavoStorage::CreateStorageFactory(_targetStorageType));
    }

    // Moves only; the default storage stays.
    void Migrate(StorageType source, StorageType target) {
        if (_userFilesConfig) _userFilesConfig->Migrate(source, target);
    }
};

}  // namespace Tavo::Storage
