#pragma once
// A private X server for window tests: starts Xvfb on a free display, points DISPLAY and SDL at
// it, and stops it at the end. `available()` is false when Xvfb is not installed or fails.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace TestSupport {

// The full path of a program found on PATH, or empty.
inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string full = (dir.empty() ? "." : dir) + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return full;
        start = end + 1;
    }
    return {};
}

// The build folder: test binaries live in its tests/ folder, the game beside it.
inline std::filesystem::path BuildDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs a shell command (xdotool and the like) with a 20 s limit; `out` gets its stdout.
inline int RunLimited(const std::string& cmd, std::string* out = nullptr) {
    FILE* p = popen(("timeout 20 " + cmd).c_str(), "r");
    if (!p) return -1;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        if (out) *out += buf;
    return pclose(p);
}

// Set once an in-process window was made; the test binary's exit-time leak check reads it.
inline bool g_skipExitLeakCheck = false;

// An SDL window inside the test process: X11, D-Bus and the software GL driver keep allocations
// and worker threads for the life of the process. Leak checks pause while the scope lives, and the
// exit-time check is skipped, since its thread scan can crash on the driver's threads.
struct InProcessWindowScope {
#if defined(__SANITIZE_ADDRESS__)
    InProcessWindowScope() {
        g_skipExitLeakCheck = true;
        __lsan_disable();
    }
    ~InProcessWindowScope() { __lsan_enable(); }
#endif
};

class XvfbDisplay {
public:
    XvfbDisplay() {
        _server = FindOnPath("Xvfb");
        if (_server.empty()) return;
        // Servers started by parallel tests can collide on a display number; try again a few times.
        for (int attempt = 0; attempt < 5 && _display.empty(); ++attempt) Start();
        if (_display.empty()) return;
        setenv("DISPLAY", _display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~XvfbDisplay() { Stop(); }
    bool available() const { return !_display.empty(); }
    const std::string& display() const { return _display; }

private:
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(_server.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The read end stays open while the server lives: a server that lost a race for its
        // display number writes again, and a closed pipe would kill it.
        _pipe = fds[0];
        char buf[32] = {};
        ssize_t n = -1;
        if (_pid > 0) {
            do {
                n = read(_pipe, buf, sizeof buf - 1);
            } while (n < 0 && errno == EINTR);
        }
        std::string display = n > 0 ? std::string(1, ':') + std::string(buf, size_t(n)) : std::string();
        while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
        if (display.size() < 2 || !Listening(display.substr(1))) {
            Stop();
            return;
        }
        _display = display;
    }
    // True once a server accepts connections on the display's local socket (or the process died).
    bool Listening(const std::string& number) {
        std::string path = "/tmp/.X11-unix/X" + number;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1;
                return false;
            }
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd >= 0) {
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
                bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
                close(fd);
                if (ok) return true;
            }
            usleep(20000);
        }
        return false;
    }
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
        if (_pipe >= 0) close(_pipe);
        _pipe = -1;
    }
    pid_t _pid = -1;
    int _pipe = -1;
    std::string _server;
    std::string _display;
};

}  // namespace TestSupport
