/*
 * Formats log lines and hands each to every live capture and, if enabled, to stderr. All entry
 * points end in Write, which holds the sinks mutex while it delivers. Each capture guards its own
 * entries with a second mutex, taken after the first, so code holding a capture's mutex must not
 * log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "engine/core/Object.h"

namespace Engine {

namespace {
std::mutex g_sinksMutex;
std::vector<LogCapture*> g_captures;
// Atomic, so the switch can be flipped without taking the sinks mutex.
std::atomic<bool> g_console{true};

// Text "stuck" with a context named "Door" becomes "stuck (Door)".
std::string WithContext(std::string_view text, const Object* context) {
    if (!context) return std::string(text);
    std::string s(text);
    s += " (";
    s += context->name();
    s += ")";
    return s;
}
}  // namespace

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::ReportUnhandled(std::exception_ptr error, const Object* context) {
    std::string text = "Unhandled exception: ";
    try {
        // Rethrowing is the way to reach the type and message behind an exception_ptr. A null one
        // falls through to "(null)".
        if (error) std::rethrow_exception(error);
        text += "(null)";
    } catch (const std::exception& e) {
        text += e.what();
    } catch (...) {
        text += "unknown exception";
    }
    Write(LogLevel::Exception, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    // The context object is only named, never kept: entries outlive it.
    std::string line = WithContext(text, context);
    // Held through the console write too, so lines from several threads keep one order in captures
    // and on stderr.
    std::lock_guard lock(g_sinksMutex);
    // Captures get the line without the level prefix that stderr shows, so tests compare the bare
    // text.
    for (auto* c : g_captures) c->Add({level, line});
    if (g_console.load()) {
        std::fprintf(stderr, "%s: %s\n", LevelName(level).c_str(), line.c_str());
    }
}

void Log::SetConsoleEnabled(bool enabled) { g_console = enabled; }

std::string Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_sinksMutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no entry is added to a capture that has left the list.
    std::lock_guard lock(g_sinksMutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

void LogCapture::Add(LogEntry entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(entry));
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    // Returns a copy made under the lock, so the caller can read it while other threads log.
    return _entries;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& e : _entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::AllLines() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& e : _entries) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return size_t(std::count_if(_entries.begin(), _entries.end(), [&](auto& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace Engine
