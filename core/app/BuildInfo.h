#pragma once
// The build's identity: version numbers, configuration name and build type, as one configuration
// asset the build tool fills in. A Debug build turns on the debugging aids. The same namespace
// holds the identity records of the build tool and the platform numbers of the engine.

#include <string>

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

class BuildInfo {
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
};

struct Configurations {
    static constexpr const char* Default = "Default";
    static constexpr const char* Apk = "Apk";
};

class AppVersionConfig {
public:
    int major = 1;
    int minor = 0;
    std::string GetVersionName() const;
};

class AppBundleIdConfig {
public:
    std::string _bundleId = "ru.kestrelworks.game_id";
    const std::string& bundleId() const { return _bundleId; }
};

}  // namespace Tavo::Core::App

namespace Tavo::Core {

class AppUrlsConfig {
public:
    std::string _iosUrl;
    std::string _androidUrl;
    std::string _defaultUrl;
    // The store address of the platform the build was made for.
    const std::string& url() const { return _androidUrl; }
};

}  // namespace Tavo::Core
