#pragma once
// The game's platform enumeration and its conversions to and from the engine's platform numbers.

namespace Tavo::Core::App {

enum class TavoPlatform : int { None = 0, Android = 1, iOS = 2, WebGL = 3 };

class TavoPlatformExtension {
public:
    // The platform the build was made for.
    static TavoPlatform GetCurrentPlatform();
    // Android 11, iOS 8, WebGL 17; anything else 7.
    static int ToRuntimePlatform(TavoPlatform platform);
    static TavoPlatform ToTavoPlatform(int runtimePlatform);
};

}  // namespace Tavo::Core::App
