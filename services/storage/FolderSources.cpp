/*
 * Resolves the folder names used by stored records to a path on this platform. Every accepted name
 * ends at the engine's persistent data path; what differs is whether a notice is logged and which
 * names are refused. The chooser turns a FolderType into a factory, while FoldersPath hands out
 * shared ready-made sources. The set of notices already written is shared by all sources and
 * guarded by its own mutex.
 */
#include "services/storage/FolderSources.h"

#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Tavo::Storage {

namespace {
std::mutex g_noticeMutex;
std::set<std::string> g_noticed;
}  // namespace

std::string PersistentDataFolderSource::GetPath() { return Engine::Platform::PersistentDataPath().string(); }

void AndroidFolder::ResetFallbackNoticesForTests() {
    std::lock_guard lock(g_noticeMutex);
    g_noticed.clear();
}

std::string AndroidFolder::FallbackPath(const std::string& folder) {
    auto path = Engine::Platform::PersistentDataPath().string();
    std::lock_guard lock(g_noticeMutex);
    // insert reports true only when the name was not yet in the set, so repeated file operations
    // do not flood the log.
    if (g_noticed.insert(folder).second)
        Engine::Log::Info("[Storage] the Android folder " + folder + " does not exist here; using " + path);
    return path;
}

// The method name is checked here and not in the constructor, so an unknown one surfaces at the
// first use of the folder.
std::string AndroidDefaultFolder::GetPath() {
    using C = AndroidFolderConstants;
    if (_getPathMethod == C::getFilesDirMethod) return Engine::Platform::PersistentDataPath().string();
    if (_getPathMethod == C::getCacheDirMethod || _getPathMethod == C::getExternalCacheDirMethod ||
        _getPathMethod == C::getExternalFilesDirMethod)
        return FallbackPath(_getPathMethod);
    throw std::invalid_argument("AndroidDefaultFolder: the activity has no method \"" + _getPathMethod +
                                "\"");
}

// Accepts a single name; even "getFilesDir", which AndroidDefaultFolder knows, is refused.
std::string AndroidExternalFilesFolder::GetPath() {
    if (_getPathMethod != AndroidFolderConstants::getExternalFilesDirMethod)
        throw std::invalid_argument("AndroidExternalFilesFolder: the activity has no method \"" +
                                    _getPathMethod + "\"");
    return FallbackPath(_getPathMethod);
}

std::string AndroidAppDataFolder::GetPath() { return FallbackPath(AndroidFolderConstants::dataDirField); }

// The numbers differ from those of StorageType: AndroidFiles is 2 here and 3 there, so one must
// not be cast to the other.
std::shared_ptr<IFolderSourceFactory> AndroidFolderSourceFactoryChooser::CreateFactory(FolderType type) {
    switch (type) {
        case FolderType::None:
        case FolderType::PersistentDataPath:
            return std::make_shared<FolderSourceFactory<PersistentDataFolderSource>>();
        case FolderType::AndroidFiles:
            return std::make_shared<AndroidDefaultFolderFactory>(AndroidFolderConstants::getFilesDirMethod);
        case FolderType::AndroidAppDataFolder:
            return std::make_shared<FolderSourceFactory<AndroidAppDataFolder>>();
    }
    // Only a number outside the enumeration, such as a cast 9, gets this far.
    throw ArgumentOutOfRange("type", int(type));
}

std::shared_ptr<IFolderSource> FoldersPath::filesFolder() {
    // Created on the first call and shared by all later ones, as in the four functions below; the
    // factories make a new source each time.
    static auto s = std::make_shared<AndroidDefaultFolder>(AndroidFolderConstants::getFilesDirMethod);
    return s;
}
std::shared_ptr<IFolderSource> FoldersPath::cacheFolder() {
    static auto s = std::make_shared<AndroidDefaultFolder>(AndroidFolderConstants::getCacheDirMethod);
    return s;
}
std::shared_ptr<IFolderSource> FoldersPath::externalFilesFolder() {
    static auto s = std::make_shared<AndroidExternalFilesFolder>();
    return s;
}
std::shared_ptr<IFolderSource> FoldersPath::externalCacheFolder() {
    static auto s = std::make_shared<AndroidDefaultFolder>(AndroidFolderConstants::getExternalCacheDirMethod);
    return s;
}
std::shared_ptr<IFolderSource> FoldersPath::appDataFolder() {
    static auto s = std::make_shared<AndroidAppDataFolder>();
    return s;
}

}  // namespace Tavo::Storage
