/*
 * Keeps a test's stored preferences in a folder of its own and joins recorded calls into one
 * string.
 */
#include "tests/common/TestApp.h"

#include <atomic>

#include <unistd.h>

#include "engine/platform/Preferences.h"

namespace TestSupport {

namespace {
std::atomic<int> g_counter{0};
}

TempDir::TempDir() {
    _path = std::filesystem::temp_directory_path() /
            ("pigmo_test_" + std::to_string(::getpid()) + "_" + std::to_string(g_counter++));
    // A process id can come round again, so a folder left by a killed run is emptied first.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // A destructor must not throw, so a failed removal is ignored.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

AppTest::AppTest() {
    Engine::Platform::SetPersistentDataPath(dataDir.path());
    Engine::Preferences::Reload();
}

AppTest::~AppTest() { Engine::Preferences::Reload(); }

std::string Trace::Joined(const char* sep) const {
    std::string out;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (i) out += sep;
        out += calls[i];
    }
    return out;
}

}  // namespace TestSupport
