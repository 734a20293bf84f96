#pragma once
// Folder sources for the file backend. The stored records name their folders as the Android
// build reaches them ("getFilesDir" and the others); here the internal files folder is the
// persistent data folder, and the other kinds fall back to it with one log line per kind and run.

#include <memory>
#include <string>

#include "services/storage/IStorage.h"

namespace Tavo::Storage {

struct AndroidFolderConstants {
    static constexpr const char* enginePlayerClass = "Engine.Platform";
    static constexpr const char* engineActivityStaticField = "currentActivity";
    static constexpr const char* applicationInfoField = "applicationInfo";
    static constexpr const char* dataDirField = "dataDir";
    static constexpr const char* getAbsolutePathMethod = "getAbsolutePath";
    static constexpr const char* getFilesDirMethod = "getFilesDir";
    static constexpr const char* getCacheDirMethod = "getCacheDir";
    static constexpr const char* getExternalFilesDirMethod = "getExternalFilesDir";
    static constexpr const char* getExternalCacheDirMethod = "getExternalCacheDir";
    static constexpr const char* getPackageManagerMethod = "getPackageManager";
    static constexpr const char* getPackageNameMethod = "getPackageName";
    static constexpr const char* getPackageInfoMethod = "getPackageInfo";
};

class PersistentDataFolderSource : public IFolderSource {
public:
    std::string GetPath() override;
};

class AndroidFolder : public IFolderSource {
public:
    // Forgets which fallback notices were written (tests).
    static void ResetFallbackNoticesForTests();

protected:
    // The persistent data folder, with one log line the first time `folder` is asked for.
    static std::string FallbackPath(const std::string& folder);
};

// The folder a no-argument activity method returns. An unknown method name raises
// std::invalid_argument, as the missing method would on the device.
class AndroidDefaultFolder : public AndroidFolder {
public:
    explicit AndroidDefaultFolder(std::string getPathMethod) : _getPathMethod(std::move(getPathMethod)) {}
    std::string GetPath() override;

private:
    std::string _getPathMethod;
};

class AndroidExternalFilesFolder : public AndroidFolder {
public:
    explicit AndroidExternalFilesFolder(
        std::string getPathMethod = AndroidFolderConstants::getExternalFilesDirMethod)
        : _getPathMethod(std::move(getPathMethod)) {}
    std::string GetPath() override;

private:
    std::string _getPathMethod;
};

class AndroidAppDataFolder : public AndroidFolder {
public:
    std::string GetPath() override;
};

template <class T>
class FolderSourceFactory : public IFolderSourceFactory {
public:
    std::shared_ptr<IFolderSource> Create() override { return std::make_shared<T>(); }
};

class AndroidDefaultFolderFactory : public IFolderSourceFactory {
public:
    explicit AndroidDefaultFolderFactory(std::string getPathMethod)
        : _getPathMethod(std::move(getPathMethod)) {}
    std::shared_ptr<IFolderSource> Create() override {
        return std::make_shared<AndroidDefaultFolder>(_getPathMethod);
    }

private:
    std::string _getPathMethod;
};

struct AndroidFolderSourceFactoryChooser {
    // Raises ArgumentOutOfRange ("type") for a value outside FolderType.
    static std::shared_ptr<IFolderSourceFactory> CreateFactory(FolderType type);
};

struct FolderSourceFactoryChooser {
    static std::shared_ptr<IFolderSourceFactory> CreateFactory(FolderType type) {
        return AndroidFolderSourceFactoryChooser::CreateFactory(type);
    }
};

// Ready-made sources for each Android folder.
struct FoldersPath {
    static std::shared_ptr<IFolderSource> filesFolder();
    static std::shared_ptr<IFolderSource> cacheFolder();
    static std::shared_ptr<IFolderSource> externalFilesFolder();
    static std::shared_ptr<IFolderSource> externalCacheFolder();
    static std::shared_ptr<IFolderSource> appDataFolder();
};

}  // namespace Tavo::Storage
