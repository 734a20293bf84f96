#pragma once
// The build's identity: version numbers, configuration name and build type, as one configuration
// asset the build tool fills in. A Debug build turns on the debugging aids. The same namespace
// holds the identity records of the build tool and the platform numbers of the engine.

#include <string>

#include "engine/assets/Asset.h"

namespace Engine {
class FieldReader;
}

namespace AutoBuilder {

// The build tool's version record.
struct AppVersion {
    int baseBuildNumber = 0;
    int major = 1;
    int minor = 0;
    std::string GetVersionName() const;
};

}  // namespace AutoBuilder

namespace Tavo::Core::App {

enum class BuildType : int { None = 0, Release = 1, Debug = 2 };

// Configuration asset of type "BuildInfo".
class BuildInfo : public Engine::Asset {
public:
    static constexpr const char* BuildInfoPath = "Assets/Resources/BuildInfo.asset";

    int major = 1;
    int minor = 0;
    int internalBuildIndex = 0;
    std::string configurationName;
    BuildType buildType = BuildType::Release;

    // "major.minor"
    std::string GetVersionName() const;
    // "major.minor.internalBuildIndex"
    std::string GetFullVersionName() const;
    // The short name for 0, the full one for anything else.
    std::string GetBucketVersionName(int bucket) const;
    void Init(const AutoBuilder::AppVersion& version, int buildIndex);
    bool isDebug() const { return buildType == BuildType::Debug; }

    void Read(Engine::FieldReader& r);
    // Makes the asset types of this namespace known to the configuration registry.
    static void RegisterAssetTypes();
};

struct Configurations {
    static constexpr const char* Default = "Default";
    static constexpr const char* Apk = "Apk";
};

class AppVersionConfig : public Engine::Asset {
public:
    int major = 1;
    int minor = 0;
    std::string GetVersionName() const;
    void Read(Engine::FieldReader& r);
};

class AppBundleIdConfig : public Engine::Asset {
public:
    std::string _bundleId = "ru.kestrelworks.game_id";
    const std::string& bundleId() const { return _bundleId; }
    void Read(Engine::FieldReader& r);
};

}  // namespace Tavo::Core::App

namespace Tavo::Core {

class AppUrlsConfig : public Engine::Asset {
public:
    std::string _iosUrl;
    std::string _androidUrl;
    std::string _defaultUrl;
    // The store address of the platform the build was made for.
    const std::string& url() const { return _androidUrl; }
    void Read(Engine::FieldReader& r);
};

}  // namespace Tavo::Core
