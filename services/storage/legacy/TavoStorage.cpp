/*
 * Builds the one storage domain of the legacy copy and forwards its migration events to a
 * replaceable reporter. The domain combines Android file storage, the legacy key's crypt functions
 * and an analytics object, and also owns the failure event that the handler class exposes. The
 * reporter is kept apart from the domain, so it can be set before or after the domain is first
 * used.
 */
#include "services/storage/legacy/TavoStorage.h"

#include <mutex>

#include "services/storage/legacy/CryptHelper.h"
#include "services/storage/legacy/TavoStorageAnalytics.h"
#include "services/storage/legacy/TavoUserModel.h"

namespace Tavo::Users::Storage::Old {

namespace {
// Guards g_reporter, which SetReporter may replace while another thread is sending.
std::mutex g_reporterMutex;
std::shared_ptr<IAnalyticsReporter> g_reporter;

void Send(const std::string& name, const AnalyticsParams& params) {
    std::shared_ptr<IAnalyticsReporter> r;
    {
        std::lock_guard lock(g_reporterMutex);
        // Copying the pointer keeps the reporter alive through the call below even if it is
        // replaced meanwhile, and lets ReportEvent run without the lock, so it may itself call
        // SetReporter.
        r = g_reporter;
    }
    // Without a reporter the event is dropped, not queued for a later one.
    if (r) r->ReportEvent(name, params);
}
}  // namespace

void TavoStorageAnalytics::SetReporter(std::shared_ptr<IAnalyticsReporter> reporter) {
    std::lock_guard lock(g_reporterMutex);
    // A null pointer is accepted and switches reporting off.
    g_reporter = std::move(reporter);
}

void TavoStorageAnalytics::ReportStartMigration(const std::string& source, const std::string& target) {
    Send(startMigrationEvent, {{migrationSourceParameter, source}, {migrationTargetParameter, target}});
}

void TavoStorageAnalytics::ReportMigrationException(const std::string& source, const std::string& target,
                                                    const std::string& message) {
    Send(migrationException, {{migrationSourceParameter, source},
                              {migrationTargetParameter, target},
                              {exceptionParameter, message}});
}

void TavoStorageAnalytics::ReportFinishMigration(const std::string& source, const std::string& target) {
    Send(finishMigrationEvent, {{migrationSourceParameter, source}, {migrationTargetParameter, target}});
}

Tavo::Storage::StorageDomain& TavoStorage::domain() {
    using namespace Tavo::Storage;
    // Built on the first call, once even when threads race, and shared by every later caller. The
    // crypt part encrypts under the legacy key, offers that key as the only candidate for
    // decryption, and has a text decrypt that gives "" on errors.
    static StorageDomain d(
        "LegacyStorage",
        [] {
            return std::make_shared<FileStorageFactory>(
                AndroidFolderSourceFactoryChooser::CreateFactory(FolderType::AndroidFiles)->Create());
        },
        StorageCrypt{
            [](std::string_view text) { return Users::CryptHelper::Encrypt(text); },
            [] { return std::vector<KeyBytes>{Users::CryptHelper::defaultBytesKey()}; },
            [](std::string_view text) { return Users::CryptHelper::Decrypt(text); },
        },
        std::make_shared<TavoStorageAnalytics>());
    return d;
}

}  // namespace Tavo::Users::Storage::Old

namespace Tavo::Users {
Tavo::Storage::TavoUserModelExceptionEvent& TavoUserModelExceptionsHandler::exception() {
    // The event belongs to the domain, so the first subscription also creates the domain if
    // nothing has used it yet.
    return Storage::Old::TavoStorage::domain().exceptions();
}
}  // namespace Tavo::Users
