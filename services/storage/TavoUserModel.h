#pragma once
// A user model owns one saved record and the name of the file that keeps it, and loads, saves and
// resets it through the default storage. The record is held by shared_ptr: loading overwrites
// that object in place, while ResetData gives the model a new object, so a record fetched
// earlier keeps its old values and never dangles. Failures never leave Load, Save or
// ResetData(record): they are logged and announced through TavoUserModelExceptionsHandler.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/storage/DumpModel.h"
#include "services/storage/JsonRecord.h"
#include "services/storage/TavoStorageIOHelper.h"
#include "services/storage/UserModelExceptions.h"

namespace Tavo::Storage {

// The numbers are stored in designer assets (Reward is 4, not 3).
enum class TavoUserModelType : int { None = 0, Default = 1, Settings = 2, Reward = 4 };
enum class TavoUserModelFormat : int { None = 0, EncryptedJson = 1, Binary = 2 };

namespace Detail {
// Runs `step`; an error is logged and reported under `methodName`.
void RunGuarded(StorageDomain& domain, const char* methodName, const std::string& fileName,
                const std::function<void()>& step);
}  // namespace Detail

class TavoUserModelBase {
public:
    virtual ~TavoUserModelBase() = default;
    TavoUserModelType type = TavoUserModelType::Default;

    virtual const std::string& fileName() const = 0;
    virtual void ResetData() = 0;
    virtual void Reset() = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

template <TavoRecord T>
class TavoUserModel : public TavoUserModelBase {
public:
    TavoUserModel() : TavoUserModel(T{}) {}
    explicit TavoUserModel(T startingValues, std::string fileName = T::TavoRecordShortName())
        : _userModel(std::make_shared<T>(std::move(startingValues))), _fileName(std::move(fileName)) {}

    const std::shared_ptr<T>& userData() const { return _userModel; }
    const std::string& fileName() const override { return _fileName; }

    void Load() override {
        Detail::RunGuarded(TavoStorage::domain(), "Load", _fileName, [this] {
            TavoStorageIOHelper::Load(_fileName, *_userModel);
            AfterLoad();
        });
    }

    void Save() override {
        Detail::RunGuarded(TavoStorage::domain(), "Save", _fileName, [this] {
            BeforeSave();
            TavoStorageIOHelper::Save(_fileName, *_userModel);
            AfterSave();
        });
    }

    // The record type's own defaults, not the model's starting values.
    void ResetData() override { _userModel = std::make_shared<T>(); }

    void Reset() override {
        ResetData();
        TavoStorageIOHelper::Remove(_fileName);
    }

    // The held record becomes a deep copy of `record`.
    void ResetData(const T& record) {
        Detail::RunGuarded(TavoStorage::domain(), "ResetData (override existing)", _fileName,
                           [&] { _userModel = std::make_shared<T>(TavoStorageIOHelper::Clone(record)); });
    }

    void Apply() { OnApply(); }

    // The record as the dump keeps it, or nullopt when the dump has no entry of this file.
    std::optional<T> DecodeFromDump(const DumpModel& dump) const {
        const DumpFile* entry = dump[_fileName];
        if (!entry) return std::nullopt;
        return entry->template Decode<T>(dump.key);
    }

protected:
    virtual void OnApply() {}
    virtual void BeforeSave() {}
    virtual void AfterSave() {}
    virtual void AfterLoad() {}

    std::shared_ptr<T> _userModel;
    std::string _fileName;
};

}  // namespace Tavo::Storage
