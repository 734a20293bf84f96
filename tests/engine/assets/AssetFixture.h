/*
 * Gives the asset tests small configuration types and a fixture that can load them. Each type's
 * Read passes its fields by name to a FieldReader, and a field the document omits keeps its
 * initial value. The fixture registers the types under the names that documents give as their
 * "type", and LoadNow wraps an asynchronous load in one call.
 */
#pragma once
// Configuration types and a fixture whose content root is tests/engine/data.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "engine/platform/Platform.h"
#include "tests/common/TestApp.h"

namespace AssetTests {

// The fixed underlying type lets a document's 7 be stored although no member has that value.
enum class Scenario : int32_t { LoadMenu = 0, LaunchNext = 1, Restart = 2 };

class TestPartConfig : public Engine::Asset {
public:
    int _index = -1;
    void Read(Engine::FieldReader& r) { r("_index", _index); }
};

class TestInfoConfig : public Engine::Asset {
public:
    bool returnToMainMenu = false;
    Engine::AssetRef menuSceneReference;
    void Read(Engine::FieldReader& r) {
        r("returnToMainMenu", returnToMainMenu)("menuSceneReference", menuSceneReference);
    }
};

struct LevelRow {
    // The initial entry tells a missing list from a read one: a row without "Levels" keeps
    // "placeholder", while a row that lists one address ends up with that address alone.
    std::vector<Engine::AssetRef> levels{Engine::AssetRef("placeholder")};
    void Read(Engine::FieldReader& r) { r("Levels", levels); }
};

class TestBlockConfig : public Engine::Asset {
public:
    std::string id = "default";
    bool giveRewardAfterCompletion = true;
    Scenario afterCompletion = Scenario::LoadMenu;
    Engine::AssetRef nextMinigame;
    // A pointer field is a direct reference, loaded together with this block. An AssetRef such as
    // nextMinigame holds an address whose asset is loaded on request.
    std::shared_ptr<const TestInfoConfig> infoConfig;
    std::vector<std::shared_ptr<const TestPartConfig>> parts;
    Engine::Vector2 _size{40.5f, 20.5f};
    float _speed = 2.5f;
    std::vector<LevelRow> _levelRows;
    void Read(Engine::FieldReader& r) {
        r("id", id)("giveRewardAfterCompletion", giveRewardAfterCompletion)("afterCompletion",
                                                                            afterCompletion);
        r("nextMinigame", nextMinigame)("infoConfig", infoConfig)("parts", parts);
        r("_size", _size)("_speed", _speed)("_levelRows", _levelRows);
    }
};

class TestLinkConfig : public Engine::Asset {
public:
    // Linking to its own type lets documents form a cycle; the reference that would close it is
    // left null.
    std::shared_ptr<const TestLinkConfig> next;
    void Read(Engine::FieldReader& r) { r("next", next); }
};

class AssetTest : public TestSupport::AppTest {
protected:
    AssetTest() {
        Engine::Platform::SetContentPath(std::filesystem::path(PIGMO_TEST_DATA_DIR) / "engine" / "data");
        Engine::ConfigRegistry::Register<TestPartConfig>("TestPartConfig");
        Engine::ConfigRegistry::Register<TestInfoConfig>("TestInfoConfig");
        Engine::ConfigRegistry::Register<TestBlockConfig>("TestBlockConfig");
        Engine::ConfigRegistry::Register<TestLinkConfig>("TestLinkConfig");
    }
    // The path is set through a static call and would otherwise carry over into the next test.
    ~AssetTest() override { Engine::Platform::SetContentPath({}); }

    Engine::AssetSystem& assets() { return app.assets(); }

    // Loads and runs one frame, the least a load takes.
    template <class T>
    std::shared_ptr<T> LoadNow(const std::string& address) {
        // Dropping the handle at return does not give back the load's reference; a test that wants
        // the asset unloaded must call Release with the address. One frame is enough only while
        // the load latency has not been raised.
        auto handle = assets().LoadAssetAsync<T>(Engine::AssetRef(address));
        Frames(1);
        EXPECT_TRUE(handle.IsDone()) << address;
        return handle.Result();
    }
};

}  // namespace AssetTests
