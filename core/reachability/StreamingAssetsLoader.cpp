/*
 * Gives the text and byte loaders their two ways to make a result, from a finished response or
 * from a file, and wraps each load in a coroutine that creates its own loader.
 */
#include "core/reachability/StreamingAssetsLoader.h"

#include "engine/platform/Files.h"

namespace Tavo::Core {

std::string StreamingAssetsTextLoader::GetResultFromRequest(const Engine::Web::WebRequest& request) {
    return request.text();
}

std::string StreamingAssetsTextLoader::GetResultFromFile(const std::string& path) {
    return Engine::Files::ReadAllText(path);
}

std::vector<uint8_t> StreamingAssetsBytesLoader::GetResultFromRequest(const Engine::Web::WebRequest& request) {
    const std::string& body = request.text();
    // Copied by iterator range, so zero bytes are kept.
    return {body.begin(), body.end()};
}

std::vector<uint8_t> StreamingAssetsBytesLoader::GetResultFromFile(const std::string& path) {
    return Engine::Files::ReadAllBytes(path);
}

// Each keeps its loader alive in its own frame until the load ends.
Engine::Task<std::string> StreamingAssetsHelper::LoadText(std::string location) {
    // Returning Load's task without waiting here would destroy the loader while Load may still
    // need it to read the response.
    auto loader = std::make_shared<StreamingAssetsTextLoader>();
    co_return co_await loader->Load(std::move(location));
}

Engine::Task<std::vector<uint8_t>> StreamingAssetsHelper::LoadBytes(std::string location) {
    auto loader = std::make_shared<StreamingAssetsBytesLoader>();
    co_return co_await loader->Load(std::move(location));
}

}  // namespace Tavo::Core
