#pragma once
// Tells which of two stored copies of a record file is newer, for records that compare
// themselves (`int CompareTo(const T&) const`). Nothing in the game creates one.

#include <string>

#include "engine/core/Log.h"
#include "services/storage/TavoStorageIOHelper.h"

namespace Tavo::Storage {

enum class MigrationCompareResult : int { None = 0, NoChanges = 1, SourceNewer = 2, TargetNewer = 3 };

template <class T>
concept ComparableRecord = TavoRecord<T> && requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
};

template <ComparableRecord T>
class MigrationStorageFileComparer {
public:
    // Runtime key, then legacy key, as a record file is read; an undecryptable text gives a
    // default record and one log line, text that is not the record's JSON raises.
    T Decode(const std::string& storedText) const {
        T record;
        if (storedText.empty()) return record;
        auto a = Detail::TryDecodeRecord(TavoStorage::domain().crypt(), storedText);
        if (a.json) {
            OverwriteFromJson(*a.json, record);
        } else if (a.jsonError) {
            std::rethrow_exception(a.jsonError);
        } else {
            Engine::Log::Write(Engine::LogLevel::Exception,
                               "[CryptHelper] cannot decrypt: " + Detail::ErrorMessage(a.cryptoError));
        }
        return record;
    }

    MigrationCompareResult Compare(const std::string& sourceText, const std::string& targetText) const {
        if (sourceText.empty() && targetText.empty()) return MigrationCompareResult::NoChanges;
        if (sourceText.empty()) return MigrationCompareResult::TargetNewer;
        if (targetText.empty()) return MigrationCompareResult::SourceNewer;
        T source = Decode(sourceText);
        T target = Decode(targetText);
        int c = target.CompareTo(source);
        if (c == 0) return MigrationCompareResult::NoChanges;
        return c == 1 ? MigrationCompareResult::TargetNewer : MigrationCompareResult::SourceNewer;
    }
};

}  // namespace Tavo::Storage
