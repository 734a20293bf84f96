/*
 * Loads the listed screens once per language and measures the labels found there against their
 * boxes. The test sets the language, then CheckScene loads the scene, lets it run for some frames
 * and walks the object trees of both the active and the persistent scene. Misfits are gathered as
 * text in one shared list and reported at the end, so a single run names them together instead of
 * stopping at the first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/localization/Localize.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "tests/shell/GameTestSupport.h"

namespace {

// Every label of every screen, in each language the game speaks, fits its box: no word broken
// between letters, no line past the edge, no line cut off below. Hidden windows and pages are
// checked too, as they will show.
class TextFitTest : public ShellTests::GameTest {
protected:
    TextFitTest() : GameTest(1280, 720) {}

    void CheckScene(const std::string& address, const std::string& language, std::vector<std::string>& bad) {
        // An address that is not registered is skipped and adds no failure.
        if (!Engine::SceneRegistry::Contains(address)) return;
        app.LoadScene(address);
        // Lets the scene's own start-up code run before its labels are measured.
        Frames(20);
        auto check = [&](Engine::GameObject* go) {
            // Passing true includes inactive children, which is how closed windows get measured.
            for (auto* text : go->GetComponentsInChildren<Engine::UI::Text>(true)) {
                // A hidden label shows its translation once it is enabled: check that.
                if (auto* localize = text->gameObject()->GetComponent<Engine::Localization::Localize>())
                    if (auto t = Engine::Localization::LocalizationManager::Of(app).TryGetTranslation(
                            localize->term()))
                        text->set_text(*t);
                // Tested after the translation is applied, since a label that was empty until then
                // may now have text.
                if (text->text().empty() || !text->rectTransform()) continue;
                auto layout = text->Layout();
                if (!layout.fits)
                    bad.push_back(language + " " + address + ": " + text->gameObject()->name() + " \"" +
                                  text->text() + "\" at " + std::to_string(layout.pixelSize) + " px in " +
                                  std::to_string(int(text->rectTransform()->rect().width)) + "x" +
                                  std::to_string(int(text->rectTransform()->rect().height)));
            }
        };
        for (auto* go : app.activeScene().rootObjects()) check(go);
        // Objects here outlive scene loads, so one bad label among them can be listed once per
        // scene.
        for (auto* go : app.persistentScene().rootObjects()) check(go);
    }
};

TEST_F(TextFitTest, EveryLabelFitsItsBoxInEveryLanguage) {
    const char* scenes[] = {"Scenes/Initialization",
                            "Scenes/MainMenu",
                            "Scenes/Sections/StaticColoring",
                            "Scenes/Sections/MusicColoring",
                            "Scenes/Sections/NumberColoring",
                            "Scenes/Sections/AppliqueColoringNumber",
                            "Scenes/Sections/AppliqueColoringShape",
                            "Scenes/Sections/AnimatedColoring",
                            "Scenes/StaticColoring",
                            "Scenes/Collections",
                            "Scenes/Debug"};
    auto& localization = Engine::Localization::LocalizationManager::Of(app);
    std::vector<std::string> bad;
    int languages = 0;
    for (const auto& language : localization.GetAllLanguages()) {
        // The language is set before the scenes load. A failure here ends the test at once, as
        // later results would be listed under the wrong language.
        ASSERT_TRUE(localization.SetCurrentLanguage(language));
        ++languages;
        for (const char* scene : scenes) CheckScene(scene, language, bad);
    }
    // Without this, an empty language list would check nothing and still pass.
    EXPECT_GE(languages, 2);
    for (const auto& line : bad) ADD_FAILURE() << line;
}

}  // namespace
