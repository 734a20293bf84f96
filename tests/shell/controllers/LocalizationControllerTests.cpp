/*
 * These tests cover the one-time choice of a language from the device language. Initialize reads a
 * flag in the main save record; while it is false, the controller picks a language, sets it in the
 * localization manager, raises the flag and saves the record. Once the flag is true, a later
 * Initialize leaves the current language alone. An in-memory saves component stands in for
 * storage, so the tests can reset the flag and count the saves.
 */
#include <gtest/gtest.h>

#include "engine/localization/LocalizationManager.h"
#include "shell/controllers/LocalizationController.h"
#include "shell/saves/SavesControllerBase.h"
#include "tests/common/TestApp.h"

using Pigmo::Configs::Saves::Main::MainData;
using Pigmo::Controllers::Localization::LocalizationController;

namespace {

// Keeps the main record in memory and counts its saves.
class MemorySaves : public Pigmo::Controllers::Saves::SavesControllerBase {
public:
    std::shared_ptr<MainData> main = std::make_shared<MainData>();
    int mainSaves = 0;
    std::shared_ptr<MainData> GetMainData() override { return main; }
    void SaveMainData() override { ++mainSaves; }
    std::shared_ptr<Pigmo::Configs::Saves::Settings::SettingsData> GetSettingsData() override {
        return nullptr;
    }
    void SaveSettingsData() override {}
    std::shared_ptr<Pigmo::Configs::Saves::Progress::ProgressData> GetProgressData() override {
        return nullptr;
    }
    void SaveProgressData() override {}
    void LoadAll() override {}
    void SaveAll() override {}
    void ClearAll() override {}
};

class LocalizationControllerTest : public TestSupport::AppTest {
protected:
    LocalizationControllerTest() {
        auto& p = Engine::Localization::LocalizationManager::Of(app);
        // Registers German so that it can be chosen. French is not registered here, and the test
        // below expects a French device to end up with English.
        p.SetLanguage({"German", "de"}, {});
        p.SetCurrentLanguage("English");
        auto* go = Engine::GameObject::Create("Controllers");
        saves = go->AddComponent<MemorySaves>();
        controller = go->AddComponent<LocalizationController>();
        // The dependency is handed over directly, and this must come before Initialize, which
        // reads the main record through it.
        controller->set_savesController(saves);
    }
    std::string FirstRun(const std::string& device) {
        Engine::Localization::LocalizationManager::Of(app).SetDeviceLanguageForTests(device);
        // Clearing the flag makes the same controller behave as on a first launch, so one fixture
        // can try several device languages in turn.
        saves->main->languageAutoSelected = false;
        controller->Initialize();
        return Engine::Localization::LocalizationManager::Of(app).currentLanguage();
    }
    MemorySaves* saves = nullptr;
    LocalizationController* controller = nullptr;
};

}  // namespace

TEST_F(LocalizationControllerTest, FirstRunPicksTheRussianGroupTheDeviceLanguageOrEnglish) {
    struct Case {
        const char* device;
        const char* chosen;
    } cases[] = {{"Ukrainian", "Russian"}, {"Kazakh", "Russian"}, {"Belarusian", "Russian"},
                 {"Russian", "Russian"},   {"German", "German"},  {"French", "English"},
                 {"English", "English"}};
    // The manager keeps its language from one row to the next. French comes right after German, so
    // English there has to be set by the controller and cannot be left over from the constructor.
    for (auto& c : cases) EXPECT_EQ(FirstRun(c.device), c.chosen) << c.device;
}

TEST_F(LocalizationControllerTest, TheChoiceIsMadeOnceAndSaved) {
    EXPECT_EQ(FirstRun("Ukrainian"), "Russian");
    EXPECT_TRUE(saves->main->languageAutoSelected);
    EXPECT_EQ(saves->mainSaves, 1);
    EXPECT_EQ(
        log.Lines(Engine::LogLevel::Info),
        (std::vector<std::string>{"Current Device Language: Ukrainian", "Auto-Selected Language: Russian"}));
    log.Clear();
    Engine::Localization::LocalizationManager::Of(app).SetCurrentLanguage(
        "German");             // the child's later pick
    // The device language is still Ukrainian, so a second automatic choice would replace German
    // with Russian. The raised flag prevents that, and no save or log line is added either.
    controller->Initialize();  // the next run
    EXPECT_EQ(Engine::Localization::LocalizationManager::Of(app).currentLanguage(), "German");
    EXPECT_EQ(saves->mainSaves, 1);
    EXPECT_TRUE(log.Lines(Engine::LogLevel::Info).empty());
}
