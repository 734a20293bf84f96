/*
 * Formats version names, loads the identity assets field by field and converts between the game's
 * and the engine's platform numbers. RegisterAssetTypes ties each asset class to a type name, and
 * the Read methods then fill an instance from named fields. Init is the other way to fill a
 * BuildInfo, from the build tool's version record.
 */
#include "core/app/BuildInfo.h"

#include <fmt/format.h>

#include "core/app/TavoPlatform.h"
#include "engine/assets/ConfigReader.h"
#include "engine/platform/Platform.h"

namespace AutoBuilder {

std::string AppVersion::GetVersionName() const { return fmt::format("{}.{}", major, minor); }

}  // namespace AutoBuilder

namespace Tavo::Core::App {

// The numbers are not padded, so 1 and 10 give "1.10", which sorts before "1.9" when compared as
// text.
std::string BuildInfo::GetVersionName() const { return fmt::format("{}.{}", major, minor); }

std::string BuildInfo::GetFullVersionName() const {
    return fmt::format("{}.{}.{}", major, minor, internalBuildIndex);
}

// With 2, 5 and index 31, bucket 0 gives "2.5" and bucket 3 gives "2.5.31"; the bucket number
// itself does not appear in the name.
std::string BuildInfo::GetBucketVersionName(int bucket) const {
    return bucket == 0 ? GetVersionName() : GetFullVersionName();
}

// Leaves configurationName and buildType as they were, and does not take over the record's
// baseBuildNumber.
void BuildInfo::Init(const AutoBuilder::AppVersion& version, int buildIndex) {
    major = version.major;
    minor = version.minor;
    internalBuildIndex = buildIndex;
}

// The quoted names are the keys the values are looked up by, so renaming a member must not change
// its key.
void BuildInfo::Read(Engine::FieldReader& r) {
    r("major", major)("minor", minor)("internalBuildIndex", internalBuildIndex);
    r("configurationName", configurationName)("buildType", buildType);
}

void BuildInfo::RegisterAssetTypes() {
    Engine::ConfigRegistry::Register<BuildInfo>("BuildInfo");
    Engine::ConfigRegistry::Register<AppVersionConfig>("AppVersionConfig");
    Engine::ConfigRegistry::Register<AppBundleIdConfig>("AppBundleIdConfig");
    Engine::ConfigRegistry::Register<Tavo::Core::AppUrlsConfig>("AppUrlsConfig");
}

std::string AppVersionConfig::GetVersionName() const { return fmt::format("{}.{}", major, minor); }
void AppVersionConfig::Read(Engine::FieldReader& r) { r("major", major)("minor", minor); }
void AppBundleIdConfig::Read(Engine::FieldReader& r) { r("_bundleId", _bundleId); }

TavoPlatform TavoPlatformExtension::GetCurrentPlatform() {
    return ToTavoPlatform(int(Engine::Platform::CurrentPlatform()));
}

// None has no engine counterpart and falls to WindowsEditor, which ToTavoPlatform turns back into
// None, so each of the four game values survives the round trip. The reverse does not hold: an
// engine platform outside the three mobile and web cases becomes None and comes back as
// WindowsEditor.
int TavoPlatformExtension::ToRuntimePlatform(TavoPlatform platform) {
    switch (platform) {
        case TavoPlatform::Android:
            return int(Engine::RuntimePlatform::Android);
        case TavoPlatform::iOS:
            return int(Engine::RuntimePlatform::IPhonePlayer);
        case TavoPlatform::WebGL:
            return int(Engine::RuntimePlatform::WebGLPlayer);
        default:
            return int(Engine::RuntimePlatform::WindowsEditor);
    }
}

TavoPlatform TavoPlatformExtension::ToTavoPlatform(int runtimePlatform) {
    switch (Engine::RuntimePlatform(runtimePlatform)) {
        case Engine::RuntimePlatform::IPhonePlayer:
            return TavoPlatform::iOS;
        case Engine::RuntimePlatform::Android:
            return TavoPlatform::Android;
        case Engine::RuntimePlatform::WebGLPlayer:
            return TavoPlatform::WebGL;
        default:
            return TavoPlatform::None;
    }
}

}  // namespace Tavo::Core::App

namespace Tavo::Core {
void AppUrlsConfig::Read(Engine::FieldReader& r) {
    r("_iosUrl", _iosUrl)("_androidUrl", _androidUrl)("_defaultUrl", _defaultUrl);
}
}  // namespace Tavo::Core
