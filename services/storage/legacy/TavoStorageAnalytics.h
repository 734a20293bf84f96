#pragma once
// Migration events of the legacy storage copy. They go to whatever reporter is set (the
// analytics facade in the game, a recorder in tests); with none set they are dropped.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/storage/StorageDomain.h"

namespace Tavo::Users::Storage::Old {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsReporter {
public:
    virtual ~IAnalyticsReporter() = default;
    virtual void ReportEvent(const std::string& eventName, const AnalyticsParams& params) = 0;
};

class TavoStorageAnalytics : public Tavo::Storage::IStorageAnalytics {
public:
    static constexpr const char* startMigrationEvent = "start_migration";
    static constexpr const char* finishMigrationEvent = "finish_migration";
    static constexpr const char* migrationException = "migration_exception";
    static constexpr const char* migrationSourceParameter = "migration_source";
    static constexpr const char* migrationTargetParameter = "migration_target";
    static constexpr const char* exceptionParameter = "exception";

    static void SetReporter(std::shared_ptr<IAnalyticsReporter> reporter);

    void ReportStartMigration(const std::string& source, const std::string& target) override;
    void ReportMigrationException(const std::string& source, const std::string& target,
                                  const std::string& message) override;
    void ReportFinishMigration(const std::string& source, const std::string& target) override;
};

}  // namespace Tavo::Users::Storage::Old
