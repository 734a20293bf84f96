/*
 * Decides whether the internet can be reached. A device flag that says no ends the check early;
 * otherwise the request's completion handler feeds its header text into a task, and the probe
 * waits on that task and reads non-empty text as success. A network error gives empty text and a
 * thrown exception is logged, so both end as false.
 */
#include "core/reachability/InternetReachability.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Tavo::Core {

#ifdef NDEBUG
bool EngineWebRequestRunner::verboseLog = false;
#else
bool EngineWebRequestRunner::verboseLog = true;
#endif

// The search runs over `text`, not over `out`, so a "{0}" inside `value` stays as it is. With
// "a{0}b{0}" and "7", matches at 1 and 5 move `i` to 4 and 8, giving "a7b7".
std::string ReplacePlaceholderZero(const std::string& text, const std::string& value) {
    std::string out;
    size_t i = 0;
    for (size_t p; (p = text.find("{0}", i)) != std::string::npos; i = p + 3)
        out.append(text, i, p - i).append(value);
    return out.append(text, i, std::string::npos);
}

std::string EngineWebRequestRunner::AsyncOperationOnCompleted(const Engine::Web::WebRequest& request) {
    if (request.isNetworkError()) {
        Engine::Log::Info("web request error: " + request.error());
        return {};
    }
    std::string text, names;
    for (auto& [name, value] : request.responseHeaders()) {
        text += name + ":" + value + "\n";
        names += (names.empty() ? "" : ", ") + name;
    }
    if (verboseLog)
        Engine::Log::Info("web request result: " + text);
    else
        Engine::Log::Info("web request result: status " + std::to_string(request.responseCode()) +
                          ", headers " + names);
    return text;
}

Engine::Task<std::string> EngineWebRequestRunner::Run() {
    Engine::Log::Info("begin get response");
    // A new source for each run, since a source's task can end only once.
    _completionSource = {};
    auto task = _completionSource.GetTask();
    auto source = _completionSource;
    // Attached before Send, so that no completion can be missed.
    _request->OnCompleted(
        [source](Engine::Web::WebRequest& r) mutable { source.TrySetResult(AsyncOperationOnCompleted(r)); });
    _request->Send();
    return task;
}

Engine::Task<std::string> InternetReachability::ExecuteEngineWebRequest(std::string url, int timeoutSeconds) {
    Engine::Log::Info("start request to " + url);
    auto request = Engine::Web::WebRequest::Head(url);
    request->set_timeoutSeconds(timeoutSeconds);
    EngineWebRequestRunner runner(request);
    std::string text = co_await runner.Run();
    request->Abort();  // disposes of it; a finished request is left as it is
    co_return text;
}

Engine::Task<bool> InternetReachability::HasInternetAccess(std::string url, int timeoutSeconds) {
    if (Engine::Platform::InternetReachability() == Engine::NetworkReachability::NotReachable)
        co_return false;
    std::string failure;
    try {
        std::string text = co_await ExecuteEngineWebRequest(url, timeoutSeconds);
        co_return !text.empty();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Engine::Log::Info(failure);
    co_return false;
}

// The address is built here and passed by value, so the probe no longer needs this config once
// started.
Engine::Task<bool> CheckInternetConfig::CheckInternet() const {
    return InternetReachability::HasInternetAccess(FormatTestInternetUrl(), _checkInternetTimeout);
}

std::string CheckInternetConfig::FormatTestInternetUrl() const {
    return ReplacePlaceholderZero(_checkInternetUrl, std::to_string(Engine::Platform::TickCount()));
}

}  // namespace Tavo::Core
