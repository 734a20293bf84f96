#pragma once
// The real game on a small screen: the app object over the shipped content, scripted taps in
// reference coordinates (1920 x 1080, y up), and screenshots written to PIGMO_TEST_SHOTS when that
// variable names a folder (to look at them; the tests never need them).

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/Task.h"
#include "shell/loading/LoadingController.h"
#include "tests/common/TestInput.h"
#include "tests/shell/ShellTestSupport.h"

namespace ShellTests {

class GameTest : public ShellTest {
protected:
    explicit GameTest(int width = 320, int height = 180) : _w(width), _h(height) {
        Engine::Screen::SetResolution(width, height);
        root = Pigmo::Controllers::BuildAppObject(app);
        loading = root->GetComponentInChildren<Pigmo::Controllers::Loading::LoadingController>(true);
    }
    ~GameTest() override {
        // Work still on the workers (a section's outlines) ends while its app can still take the
        // result, so no routine is left waiting when the app goes.
        for (int i = 0; i < 20000 && Engine::WorkerPoolPending() > 0; ++i) Frames(1);
        Frames(1);
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    bool SettleOn(const std::string& scene, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (app.activeScene().name() == scene && loading->IsLoadingCompleted()) return true;
        }
        return false;
    }
    void Tap(float x, float y) {
        Engine::Vector2 p{x * float(_w) / 1920.0f, y * float(_h) / 1080.0f};
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, p);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, p);
        Frames(1);
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("PIGMO_TEST_SHOTS");
        if (!dir || !*dir) return;
        Engine::Rendering::Of(app).set_forceEveryFrame(true);
        Frames(1);
        Engine::Screenshot::WritePng(Engine::Screenshot::CaptureScreen(),
                                     std::filesystem::path(dir) / (name + ".png"));
    }

    Engine::GameObject* root = nullptr;
    Pigmo::Controllers::Loading::LoadingController* loading = nullptr;

private:
    int _w, _h;
};

}  // namespace ShellTests
