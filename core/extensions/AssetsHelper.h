#pragma once
// Asset path helpers. The editor-side operations have no counterpart in the running game and
// answer with nothing; only the name and path helpers do work. The application data path is
// the content folder.

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Tavo::Core {

class AssetsHelper {
public:
    static std::string GetAssetFileName(const Engine::Object* asset) {
        return asset ? asset->name() : std::string();
    }
    // A path under the application data path becomes "Assets" + the rest; the same test is made
    // with the data path written with backslashes, and the result then uses "/". Anything else
    // comes back unchanged.
    static std::string AbsolutePathToAssetPath(const std::string& path);
    static std::string CombinePaths(const std::vector<std::string>& parts);

    static std::string GetAssetFolderPath(const Engine::Object*) { return {}; }
    static std::string SelectionPath() { return {}; }
    static bool SelectionIsFolder() { return false; }
};

}  // namespace Tavo::Core
