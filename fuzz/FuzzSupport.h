#pragma once
// What every fuzz target shares: the entry point's signature, a quiet log, the repository's
// content folder, an app for the code that needs a current one, and a scratch data folder.
// A target catches only the errors its decoder documents; anything else escaping is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include <unistd.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace FuzzSupport {

inline std::filesystem::path& ScratchFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Once per process: the log stays off the console (each input would print its error), content
// comes from the source tree and persistent data goes to a scratch folder of this process, removed
// when the process exits (libFuzzer's exit runs the handlers too).
inline Engine::App& Setup() {
    static Engine::App* app = [] {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Platform::SetContentPath(std::filesystem::path(PIGMO_SOURCE_DIR) / "content");
        ScratchFolder() =
            std::filesystem::temp_directory_path() / ("pigmo_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(ScratchFolder());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        Engine::Platform::SetPersistentDataPath(ScratchFolder());
        return new Engine::App();  // lives as long as the process: libFuzzer exits without unwinding
    }();
    return *app;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
inline std::span<const uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, size}; }

}  // namespace FuzzSupport

#define PIGMO_FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
