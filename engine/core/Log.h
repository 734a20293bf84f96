#pragma once
// The engine's log: info, warning, error and unhandled-exception entries.
// Lines go to stderr by default; a capturing sink lets tests read them back line by line.
// Safe to call from any thread.

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    // A failure that reached the top of a routine or a dispatch with nobody to catch it.
    static void ReportUnhandled(std::exception_ptr error, const Object* context = nullptr);
    // Runs `f`; what it throws is reported as unhandled under `context` and goes no further, so
    // one failing callback does not stop the others.
    template <class F>
    static void Guarded(const Object* context, F&& f) {
        try {
            f();
        } catch (...) {
            ReportUnhandled(std::current_exception(), context);
        }
    }
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Writing to stderr can be silenced (tests, benchmarks); capture is independent of it.
    static void SetConsoleEnabled(bool enabled);
    static std::string LevelName(LogLevel level);
};

// Captures every entry written while it lives; tests use it to assert exact lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines(LogLevel level) const;
    std::vector<std::string> AllLines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogEntry entry);
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
