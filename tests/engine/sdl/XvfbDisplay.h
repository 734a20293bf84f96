#pragma once
// A private X server for window tests: starts Xvfb on a free display, points DISPLAY and SDL at
// it, and stops it at the end. `available()` is false when Xvfb is not installed or fails.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

class XvfbDisplay {
public:
    XvfbDisplay() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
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
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                  "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = -1;
        if (_pid > 0) {
            do {
                n = read(fds[0], buf, sizeof buf - 1);
            } while (n < 0 && errno == EINTR);
        }
        close(fds[0]);
        if (n <= 0) {
            Stop();
            return;
        }
        _display = ":" + std::string(buf, size_t(n));
        while (!_display.empty() && (_display.back() == '\n' || _display.back() == ' ')) _display.pop_back();
    }
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace TestSupport
