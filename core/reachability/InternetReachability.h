#pragma once
// The reachability probe: the device's network flag first, then one HEAD request to a public
// host whose only job is to answer within a time-out; any answer, whatever its status, counts.
// EngineWebRequestRunner turns one web request into a task of its response header text, with
// the steps after the wait on the main thread. The probe address's "{0}" is replaced by the
// millisecond tick count (a plain substitution: the address is never used as a format).
// Outside Debug builds the runner logs only the status and the header names.
// CheckInternetConfig's designer fields: `_checkInternetUrl`, `_checkInternetTimeout` (seconds).

#include <memory>
#include <string>

#include "engine/assets/ConfigReader.h"
#include "engine/tasks/Task.h"
#include "engine/web/WebRequest.h"

namespace Tavo::Core {

class EngineWebRequestRunner {
public:
    explicit EngineWebRequestRunner(std::shared_ptr<Engine::Web::WebRequest> request)
        : _request(std::move(request)) {}
    // Sends the request; the task ends with the header lines ("name:value\n" each), or "" when
    // no response came.
    Engine::Task<std::string> Run();

    // Whole header lines in the log (Debug builds), else the status and header names only.
    static bool verboseLog;
    // The text a finished request gives (and logs).
    static std::string AsyncOperationOnCompleted(const Engine::Web::WebRequest& request);

private:
    std::shared_ptr<Engine::Web::WebRequest> _request;
    Engine::TaskCompletionSource<std::string> _completionSource;
};

class InternetReachability {
public:
    static Engine::Task<bool> HasInternetAccess(std::string url, int timeoutSeconds);
    static Engine::Task<std::string> ExecuteEngineWebRequest(std::string url, int timeoutSeconds);
};

class CheckInternetConfig : public Engine::Asset {
public:
    std::string _checkInternetUrl = "https://www.debian.org/?ticks={0}";
    int _checkInternetTimeout = 5;

    Engine::Task<bool> CheckInternet() const;
    std::string FormatTestInternetUrl() const;

    void Read(Engine::FieldReader& r) {
        r("_checkInternetUrl", _checkInternetUrl)("_checkInternetTimeout", _checkInternetTimeout);
    }
    static void RegisterAssetTypes() {
        Engine::ConfigRegistry::Register<CheckInternetConfig>("CheckInternetConfig");
    }
};

// Every "{0}" of `text` replaced by `value`; nothing else is interpreted.
std::string ReplacePlaceholderZero(const std::string& text, const std::string& value);

}  // namespace Tavo::Core
