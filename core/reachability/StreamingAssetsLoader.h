#pragma once
// Reads a text or a byte array from a file path or, when the location holds "://", with a GET
// request. A request that got no response gives the default value (empty); an answer with an
// error status also gives the default, so a not-found page is never taken for the content.
// A file that cannot be read fails the task with its error. Only http and https are fetched: any
// other scheme ("file://" included) is a network error of the engine's request, so the default.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/reachability/AsyncOperationTaskAwait.h"
#include "engine/routines/AsyncOperation.h"
#include "engine/tasks/Task.h"
#include "engine/web/WebRequest.h"

namespace Tavo::Core {

template <class T>
class StreamingAssetsLoader {
public:
    virtual ~StreamingAssetsLoader() = default;

    Engine::Task<T> Load(std::string location) {
        if (location.find("://") == std::string::npos) co_return GetResultFromFile(location);
        auto request = Engine::Web::WebRequest::Get(location);
        auto sending = std::make_shared<Engine::AsyncOperation>();
        AsyncOperationTaskAwait await(sending);
        request->OnCompleted([sending](Engine::Web::WebRequest&) { sending->Complete(); });
        request->Send();
        co_await await.task();
        T result{};
        if (!request->isNetworkError() && !request->isHttpError()) result = GetResultFromRequest(*request);
        request->Abort();  // a finished request is left as it is; a running one goes
        co_return result;
    }

protected:
    virtual T GetResultFromRequest(const Engine::Web::WebRequest& request) = 0;
    virtual T GetResultFromFile(const std::string& path) = 0;
};

class StreamingAssetsTextLoader final : public StreamingAssetsLoader<std::string> {
protected:
    // The body as it came; the whole file as UTF-8 with a leading byte-order mark dropped.
    std::string GetResultFromRequest(const Engine::Web::WebRequest& request) override;
    std::string GetResultFromFile(const std::string& path) override;
};

class StreamingAssetsBytesLoader final : public StreamingAssetsLoader<std::vector<uint8_t>> {
protected:
    std::vector<uint8_t> GetResultFromRequest(const Engine::Web::WebRequest& request) override;
    std::vector<uint8_t> GetResultFromFile(const std::string& path) override;
};

class StreamingAssetsHelper {
public:
    // The location is used as given: no folder is put in front of a relative path.
    static Engine::Task<std::string> LoadText(std::string location);
    static Engine::Task<std::vector<uint8_t>> LoadBytes(std::string location);
};

}  // namespace Tavo::Core
