#pragma once
// Shared fixtures: an app per test with a temporary data folder, and a recorder for call traces.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"

namespace TestSupport {

// A fresh temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Appends the calls a test wants to check in order.
struct Trace {
    std::vector<std::string> calls;
    void operator()(std::string s) { calls.push_back(std::move(s)); }
    std::string Joined(const char* sep = ",") const;
    void Clear() { calls.clear(); }
};

// A test with its own app and data folder; the log is captured.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;
    void Frames(int n, float dt = 1.0f / 60.0f) { app.RunFrames(n, dt); }
    // Adds a component whose designer fields `setup` sets before it wakes.
    template <class T, class F>
    T* AddConfigured(Engine::GameObject* go, F&& setup) {
        Engine::App::BuildScope scope(app);
        T* c = go->template AddComponent<T>();
        setup(*c);
        return c;
    }

    TempDir dataDir;
    Engine::LogCapture log;
    Trace trace;  // outlives the app, whose teardown may still record
    Engine::App app;
};

}  // namespace TestSupport
