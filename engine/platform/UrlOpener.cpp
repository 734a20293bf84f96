/*
 * Checks an address, then hands it to an opener installed by a test or starts the desktop's own
 * opener program. The replaceable opener is the only state kept between calls, and both functions
 * reach it under one mutex. True means the address was handed over, not that a page appeared.
 */
#include "engine/platform/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine::Platform {

namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_opener;

bool Acceptable(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

void SetUrlOpenerForTests(std::function<void(const std::string&)> opener) {
    std::lock_guard lock(g_mutex);
    g_opener = std::move(opener);
}

bool OpenURL(const std::string& url) {
    if (!Acceptable(url)) {
        Log::Warning("[Platform] OpenURL refused an address that is not a plain http(s) address");
        return false;
    }
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called after its release, so an opener that calls
        // SetUrlOpenerForTests does not block on the mutex.
        opener = g_opener;
    }
    if (opener) {
        opener(url);
        return true;
    }
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
    if (rc != 0) {
        Log::Warning(std::string("[Platform] OpenURL: xdg-open could not start: ") + std::strerror(rc));
        return false;
    }
    // xdg-open hands the address to the browser and ends at once; reap it if it already has.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}

}  // namespace Engine::Platform
