#pragma once
// What the game asks of the device: folders, platform id, device information, local time and
// the network reachability flag. Values that tests need to fix can be overridden.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

// Numbers as the game's stored data and configuration use them.
enum class RuntimePlatform : int {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const LocalDateTime&) const = default;
};

namespace Platform {

// The persistent data folder: $XDG_DATA_HOME/pigmo (or ~/.local/share/pigmo) unless overridden.
// With no home folder at all it is the temporary folder's "pigmo", said once in the log.
std::filesystem::path PersistentDataPath();
// $HOME, else the user database's home folder; none when neither names one.
std::optional<std::filesystem::path> HomeFolder();
void SetPersistentDataPath(std::filesystem::path path);
// Read-only game data shipped with the program (the content/ folder): the folder that
// SetContentPath named (the game's --content-dir), else $PIGMO_CONTENT_DIR, else "content" next
// to the executable, else the install prefix's "share/pigmo/content" beside its "bin". An empty
// path goes back to that search.
std::filesystem::path ContentPath();
void SetContentPath(std::filesystem::path path);
// The search above without an explicit folder; `exeDir` is the executable's folder.
std::filesystem::path FindContentPath(const std::filesystem::path& exeDir);

RuntimePlatform CurrentPlatform();
void SetCurrentPlatform(RuntimePlatform platform);

// A random identifier made on first use and kept in the data folder.
std::string DeviceUniqueIdentifier();
std::string OperatingSystem();
std::string DeviceName();
std::string DeviceModel();

LocalDateTime Now();
// Tests fix the clock; an empty function restores the real one.
void SetClockForTests(std::function<LocalDateTime()> clock);

// Milliseconds since the system started, as a wrapping signed 32-bit count.
int32_t TickCount();

NetworkReachability InternetReachability();
void SetInternetReachabilityForTests(std::optional<NetworkReachability> value);

}  // namespace Platform
}  // namespace Engine
