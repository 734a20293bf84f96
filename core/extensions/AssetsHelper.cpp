/*
 * Converts absolute file paths under the content folder into asset paths by comparing text
 * prefixes.
 */
#include "core/extensions/AssetsHelper.h"

#include <algorithm>
#include <filesystem>

#include "engine/platform/Platform.h"

namespace Tavo::Core {

std::string AssetsHelper::AbsolutePathToAssetPath(const std::string& path) {
    std::string dataPath = Engine::Platform::ContentPath().generic_string();
    if (path.starts_with(dataPath)) return "Assets" + path.substr(dataPath.size());
    std::string backslashed = dataPath;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    if (path.starts_with(backslashed)) {
        std::string out = "Assets" + path.substr(backslashed.size());
        std::replace(out.begin(), out.end(), '\\', '/');
        return out;
    }
    return path;
}

std::string AssetsHelper::CombinePaths(const std::vector<std::string>& parts) {
    std::filesystem::path combined;
    // Appending an absolute part discards what was combined before it.
    for (auto& p : parts) combined /= p;
    return AbsolutePathToAssetPath(combined.string());
}

}  // namespace Tavo::Core
