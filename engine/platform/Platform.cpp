/*
 * Supplies folders, device facts, time and network state from Linux calls and environment
 * variables, with setters that override some of them. Paths and the device id are worked out on
 * first request and cached in globals under one mutex. DeviceUniqueIdentifier builds on
 * PersistentDataPath and keeps its id in that folder, so changing the folder also drops the cached
 * id.
 */
#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <vector>

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Files.h"

namespace Engine::Platform {

namespace {
// Guards the globals below. It is not recursive, so code holding it must not call another function
// here that locks it.
std::mutex g_mutex;
std::filesystem::path g_dataPath;
std::filesystem::path g_contentPath;
RuntimePlatform g_platform = RuntimePlatform::Android;
std::function<LocalDateTime()> g_clock;
std::optional<NetworkReachability> g_reachability;
std::string g_deviceId;
}  // namespace

std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    // A service or a stripped environment has no HOME; the user database still knows the folder.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it names no size, hence the fallback. The strings in `entry` point
    // into this buffer, so it must live until the path is built.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A missing user also returns 0 but leaves `found` null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

std::filesystem::path PersistentDataPath() {
    std::lock_guard lock(g_mutex);
    // Environment changes after the first call have no effect until the path is set to empty,
    // which restarts the search. The folder is not created here.
    if (g_dataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg) {
            g_dataPath = std::filesystem::path(xdg) / "pigmo";
        } else if (auto home = HomeFolder()) {
            g_dataPath = *home / ".local" / "share" / "pigmo";
        } else {
            std::error_code ec;
            auto temp = std::filesystem::temp_directory_path(ec);
            g_dataPath = (ec ? std::filesystem::path("/tmp") : temp) / "pigmo";
            Log::Warning(
                "[Platform] no home folder (HOME and XDG_DATA_HOME are unset and the user has no "
                "entry); saved data lives in " +
                g_dataPath.string());
        }
    }
    return g_dataPath;
}

void SetPersistentDataPath(std::filesystem::path path) {
    std::lock_guard lock(g_mutex);
    g_dataPath = std::move(path);
    // The id belongs to the folder, so the next request must read the new folder's file.
    g_deviceId.clear();
}

std::filesystem::path FindContentPath(const std::filesystem::path& exeDir) {
    namespace fs = std::filesystem;
    // Taken as given, without checking that the folder exists.
    if (const char* env = std::getenv("PIGMO_CONTENT_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    // For an executable in /opt/game/bin these are /opt/game/bin/content and
    // /opt/game/share/pigmo/content.
    const fs::path candidates[] = {exeDir / "content", exeDir.parent_path() / "share" / "pigmo" / "content"};
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    Log::Error("[Content] no content folder next to " + exeDir.string() +
               " or in its share/pigmo/content; name one with --content-dir or PIGMO_CONTENT_DIR");
    // The caller still gets a path, so a missing folder shows up later as failed reads.
    return candidates[0];
}

std::filesystem::path ContentPath() {
    std::lock_guard lock(g_mutex);
    if (g_contentPath.empty()) {
        std::error_code ec;
        // The link names the running executable; if it cannot be read, the search starts from the
        // working directory.
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        g_contentPath = FindContentPath(ec ? std::filesystem::current_path(ec) : exe.parent_path());
    }
    return g_contentPath;
}

void SetContentPath(std::filesystem::path path) {
    std::lock_guard lock(g_mutex);
    g_contentPath = std::move(path);
}

RuntimePlatform CurrentPlatform() {
    std::lock_guard lock(g_mutex);
    return g_platform;
}
void SetCurrentPlatform(RuntimePlatform platform) {
    std::lock_guard lock(g_mutex);
    g_platform = platform;
}

std::string DeviceUniqueIdentifier() {
    // Asked for before locking, because PersistentDataPath takes the same mutex and would
    // deadlock.
    auto file = PersistentDataPath() / "device_id";
    std::lock_guard lock(g_mutex);
    if (!g_deviceId.empty()) return g_deviceId;
    // Only a file of exactly 32 characters counts; one with a trailing newline has 33 and is
    // replaced by a new id.
    if (auto text = Files::TryReadAllText(file, 256); text && text->size() == 32) {
        g_deviceId = *text;
        return g_deviceId;
    }
    // A fresh id from the OS's entropy, not from the shared game generator.
    std::random_device rd;
    RandomGenerator gen((uint64_t(rd()) << 32 | rd()) ^
                        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    static const char* hex = "0123456789abcdef";
    std::string id;
    // The low four bits pick one of the 16 digits.
    for (int i = 0; i < 32; ++i) id += hex[gen.NextUInt() & 15];
    try {
        Files::WriteAllText(file, id);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[Device] cannot keep the install id: ") + e.what());
    }
    // Cached even when the write failed, so the id stays the same for this run, though the next
    // run would make another.
    g_deviceId = id;
    return id;
}

std::string OperatingSystem() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string DeviceName() {
    char buf[256] = {};
    // The last byte is held back, so a cut-off name still ends in zero.
    if (::gethostname(buf, sizeof buf - 1) != 0) return "unknown";
    return buf;
}

std::string DeviceModel() {
    utsname u{};
    if (::uname(&u) != 0) return "PC";
    return std::string("PC ") + u.machine;
}

LocalDateTime Now() {
    {
        std::lock_guard lock(g_mutex);
        // Runs with the mutex held, so a test clock must not call back into functions here that
        // lock it.
        if (g_clock) return g_clock();
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    int ms =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // tm counts years from 1900 and months from 0, so 124 and 6 become 2024 and 7.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
}

void SetClockForTests(std::function<LocalDateTime()> clock) {
    std::lock_guard lock(g_mutex);
    g_clock = std::move(clock);
}

int32_t TickCount() {
    // Since the system started (suspended time included), so two runs never count from the same 0.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1'000'000u;
    // Goes negative after 2147483647 ms, about 24.9 days, so measure elapsed time by unsigned
    // subtraction, which survives the wrap.
    return int32_t(uint32_t(ms));
}

// Looks for an interface that is up, running and not loopback. It sends nothing, and without an
// override it does not tell carrier data from a local network.
NetworkReachability InternetReachability() {
    {
        std::lock_guard lock(g_mutex);
        if (g_reachability) return *g_reachability;
    }
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (auto* a = list; a; a = a->ifa_next) {
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
            up = true;
    }
    ::freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void SetInternetReachabilityForTests(std::optional<NetworkReachability> value) {
    std::lock_guard lock(g_mutex);
    g_reachability = value;
}

}  // namespace Engine::Platform
