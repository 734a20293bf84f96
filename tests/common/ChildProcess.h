#pragma once
// Helpers for tests that start a program: a child process that is always reaped, a bounded wait
// for a condition, and reading a file whole.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TestSupport {

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline std::string ReadText(const std::filesystem::path& p) {
    auto b = ReadBytes(p);
    return std::string(b.begin(), b.end());
}

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A child process whose stdout and stderr go to `log`; killed if it outlives its test.
class Child {
public:
    explicit Child(std::vector<std::string> args, const std::filesystem::path& log) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Child() {
        if (_pid > 0 && !_done) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool started() const { return _pid > 0; }
    pid_t pid() const { return _pid; }
    // The exit status (128 + signal when killed by one), or -1 when it did not end in time.
    int Wait(std::chrono::milliseconds limit) {
        int status = 0;
        bool ended = WaitFor([&] { return waitpid(_pid, &status, WNOHANG) == _pid; }, limit);
        if (!ended) return -1;
        _done = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t _pid = -1;
    bool _done = false;
};

}  // namespace TestSupport
