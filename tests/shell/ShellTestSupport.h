#pragma once
// Fixture for the shell's tests: an app with a fresh data folder, the shipped storage keys and a
// default storage not yet created, the shell's content types and scenes registered, and helpers
// for scene builders and scene controllers that record what happens to them.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "services/storage/TavoStorage.h"
#include "app/GameContent.h"
#include "shell/installer/AppObject.h"
#include "shell/loading/SceneControllerBase.h"
#include "tests/common/TestApp.h"

namespace ShellTests {

// A scene controller that writes "init <scene>" and "unload <scene>" into a trace.
class TracingSceneController : public Pigmo::Controllers::Scenes::SceneControllerBase {
public:
    TestSupport::Trace* trace = nullptr;
    std::function<void()> onInitialize;
    void Initialize() override {
        if (trace) (*trace)("init " + gameObject()->scene()->name());
        if (onInitialize) onInitialize();
    }
    void Unload() override {
        if (trace) (*trace)("unload " + gameObject()->scene()->name());
    }
};

class ShellTest : public TestSupport::AppTest {
protected:
    ShellTest() {
        Tavo::Storage::CryptHelper::Initialize(
            Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath()),
            "5eed1234abcdef00");
        Tavo::Storage::TavoStorage::ResetForTests();
        Pigmo::App::RegisterGameContent();
    }
    ~ShellTest() override {
        for (auto& address : _scenes) Engine::SceneRegistry::Unregister(address);
        Tavo::Storage::TavoStorage::ResetForTests();
        Tavo::Storage::CryptHelper::ResetForTests();
    }

    // Registers a scene holding a tracing controller, unregistered at the end of the test.
    void RegisterTracedScene(const std::string& address,
                             std::function<void(TracingSceneController&)> setup = {}) {
        _scenes.push_back(address);
        Engine::SceneRegistry::Register(address, [this, setup](Engine::Scene&) {
            auto* c = Engine::GameObject::Create("Controller")->AddComponent<TracingSceneController>();
            c->trace = &trace;
            if (setup) setup(*c);
        });
    }
    void RegisterScene(const std::string& address, Engine::SceneBuilder builder) {
        _scenes.push_back(address);
        Engine::SceneRegistry::Register(address, std::move(builder));
    }
    std::filesystem::path DataFile(const std::string& name) const { return dataDir.path() / name; }

private:
    std::vector<std::string> _scenes;
};

}  // namespace ShellTests
