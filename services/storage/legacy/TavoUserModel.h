/*
 * Ties one in-memory record to one named file. Load fills the record from the file, Save writes it
 * back, and Reset drops both. The load and save hooks run inside the guarded steps, so a failure
 * in a hook is handled like a failure of the step itself.
 */
#pragma once
// The legacy copy's user models: the same loading, saving and failure reporting as the live
// models, over the legacy storage and key. The record is read through data(); there is no
// AfterSave hook and ResetData is not virtual.

#include <memory>
#include <string>

#include "services/storage/TavoUserModel.h"
#include "services/storage/legacy/TavoStorage.h"

namespace Tavo::Users {

using Tavo::Storage::TavoRecord;
using Tavo::Storage::TavoUserModelType;

struct TavoUserModelExceptionsHandler {
    static Tavo::Storage::TavoUserModelExceptionEvent& exception();
    static uint64_t Subscribe(Tavo::Storage::TavoUserModelExceptionEvent::Handler handler) {
        return exception().Subscribe(std::move(handler));
    }
    static void Unsubscribe(uint64_t token) { exception().Unsubscribe(token); }
    static void ReportException(const Tavo::Storage::TavoUserModelExceptionArgs& args) {
        exception().ReportException(args);
    }
};

class TavoUserModelBase {
public:
    virtual ~TavoUserModelBase() = default;
    TavoUserModelType type = TavoUserModelType::Default;

    virtual const std::string& fileName() const = 0;
    virtual void Reset() = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

template <TavoRecord T>
class TavoUserModel : public TavoUserModelBase {
public:
    TavoUserModel() : TavoUserModel(T{}) {}
    // The file name defaults to the record type's short name, so two models of one type need
    // different explicit names or they share a file.
    explicit TavoUserModel(T startingValues, std::string fileName = T::TavoRecordShortName())
        : _userModel(std::make_shared<T>(std::move(startingValues))), _fileName(std::move(fileName)) {}

    // ResetData swaps in a new record, so a pointer copied from here goes on showing the old one;
    // Load fills the current record in place.
    const std::shared_ptr<T>& data() const { return _userModel; }
    const std::string& fileName() const override { return _fileName; }

    void Load() override {
        Tavo::Storage::Detail::RunGuarded(Storage::Old::TavoStorage::domain(), "Load", _fileName, [this] {
            TavoUserIOHelper::Load(_fileName, *_userModel);
            AfterLoad();
        });
    }

    void Save() override {
        Tavo::Storage::Detail::RunGuarded(Storage::Old::TavoStorage::domain(), "Save", _fileName, [this] {
            // Runs before the write so that what the hook changes in the record reaches the file.
            BeforeSave();
            TavoUserIOHelper::Save(_fileName, *_userModel);
        });
    }

    // Memory only: the file keeps its contents until the next Save or Reset.
    void ResetData() { _userModel = std::make_shared<T>(); }
    void Reset() override {
        ResetData();
        TavoUserIOHelper::Remove(_fileName);
    }
    void ResetData(const T& record) {
        // The clone is finished before the pointer changes, so the old record stays if cloning
        // throws.
        Tavo::Storage::Detail::RunGuarded(
            Storage::Old::TavoStorage::domain(), "ResetData (override existing)", _fileName,
            [&] { _userModel = std::make_shared<T>(TavoUserIOHelper::Clone(record)); });
    }
    void Apply() { OnApply(); }

protected:
    virtual void OnApply() {}
    virtual void BeforeSave() {}
    virtual void AfterLoad() {}

    std::shared_ptr<T> _userModel;
    std::string _fileName;
};

}  // namespace Tavo::Users
