#pragma once
// A scene component that makes the preferences store the default storage when it is created.

#include "engine/scene/Component.h"
#include "services/storage/TavoStorage.h"

namespace Tavo::Storage {

class PrefsStorageConfigurator : public Engine::Component {
public:
    void Awake() override {
        StorageFactory<PrefsStorage> factory;
        TavoStorage::OverrideStorage(factory);
    }
};

}  // namespace Tavo::Storage
