/*
 * Runs a step and turns what it throws into a log entry, then into a failure event on the domain.
 * Logging comes first, so the error is on record even when a handler fails.
 */
#include "services/storage/TavoUserModel.h"

#include "engine/core/Log.h"

namespace Tavo::Storage::Detail {

void RunGuarded(StorageDomain& domain, const char* methodName, const std::string& fileName,
                const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        TavoUserModelExceptionArgs args(methodName, fileName, std::current_exception());
        Engine::Log::Write(Engine::LogLevel::Exception, "[UserModel] " + std::string(methodName) + " " +
                                                            fileName + ": " + args.ExceptionMessage());
        try {
            // Handlers run inside this catch block; without the inner try, a std::exception from
            // one would escape into the caller.
            domain.exceptions().ReportException(args);
        } catch (const std::exception& e) {
            Engine::Log::Error("[UserModel] a failure handler raised: " + std::string(e.what()));
        }
    }
}

}  // namespace Tavo::Storage::Detail
