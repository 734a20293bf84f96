// The settings window drawn in English and in Russian, each tab: every label is translated and
// fits its box (no line dropped, no ink past the edges), and the window shows over the dimmed
// menu. With PIGMO_SCREENSHOT_DIR set the frames are written there as PNG files.

#include <gtest/gtest.h>

#include "engine/localization/Localize.h"
#include "tests/shell/ui/windows/GrownUpWindowsFixture.h"

using namespace GrownUpWindows;

namespace {

class SettingsScreenshotTest : public GrownUpWindowsTest {
protected:
    // Brightness from 0 to 255 at a point given as fractions of the image, each at least 0 and
    // below 1. The row is counted back from the last one stored: in a 480 by 270 image, 0.5 and
    // 0.12 give column 240 and y 32, read from row 237.
    static float Luma(const Engine::Image& image, float fx, float fy) {
        int x = int(fx * float(image.width)), y = int(fy * float(image.height));
        const uint8_t* p = image.pixels.data() + (size_t(image.height - 1 - y) * image.width + x) * 4;
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    // Every label shown in `window`: translated in the current language and inside its box.
    void CheckLabels(Engine::Component* window, const std::string& when) {
        auto& loc = Engine::Localization::LocalizationManager::Current();
        // Counted so that a window with no visible labels fails instead of passing without a
        // single check.
        int checked = 0;
        for (auto* text : window->gameObject()->GetComponentsInChildren<Engine::UI::Text>(false)) {
            SCOPED_TRACE(when + ": " + text->name() + " \"" + text->text() + "\"");
            // Texts without this component, such as ones filled in by code, skip the translation
            // check but still have to fit.
            if (auto* l = text->GetComponent<Engine::Localization::Localize>()) {
                EXPECT_EQ(text->text(), loc.Translate(l->mTerm));
            }
            Engine::UI::TextLayout layout = text->Layout();
            auto rect = text->rectTransform()->rect();
            // The layout keeps the lines that fit and reports the full number separately, so a
            // difference means text was dropped.
            EXPECT_EQ(layout.totalLines, int(layout.lines.size())) << "a line is cut off";
            if (layout.hasInk()) {
                EXPECT_GE(layout.inkLeft, 0);
                EXPECT_GE(layout.inkTop, 0);
                EXPECT_LE(layout.inkRight, int(rect.width)) << "wider than its box";
                EXPECT_LE(layout.inkBottom, int(rect.height)) << "taller than its box";
            }
            ++checked;
        }
        EXPECT_GE(checked, 3) << when;
    }
    void ShootAllTabs(const std::string& language) {
        // Set before the window is shown, so the labels are measured with the new language's text.
        Engine::Localization::LocalizationManager::Current().SetCurrentLanguage(language);
        settings->Show();
        Frames(20);
        const char* tabs[] = {"general", "language", "about"};
        for (int i = 0; i < 3; ++i) {
            Tap(settings->_tabButtons[size_t(i)].get());
            auto image = Shot("settings-" + language + "-" + tabs[i]);
            CheckLabels(settings, language + " " + tabs[i]);
            // One point lies on the bright panel and the other near the left edge, outside it, so
            // the pair fails if the window is missing or the menu isn't dimmed.
            EXPECT_GT(Luma(image, 0.5f, 0.12f), 180) << "the window's panel";
            EXPECT_LT(Luma(image, 0.02f, 0.5f), 140) << "the dimmed menu";
        }
        settings->Hide();
        Frames(20);
    }
};

}  // namespace

TEST_F(SettingsScreenshotTest, EnglishAndRussianTabsAreTranslatedAndFit) {
    ShootAllTabs("English");
    // The window is hidden again by now; Find still reaches the title because it searches inactive
    // objects too.
    EXPECT_EQ(Find<Engine::UI::Text>("SettingsTitle")->text(), "Settings");
    ShootAllTabs("Russian");
    EXPECT_EQ(Find<Engine::UI::Text>("SettingsTitle")->text(), "Настройки");
}

TEST_F(SettingsScreenshotTest, FeedbackAndRateUsWindowsFitInBothLanguages) {
    for (const char* language : {"English", "Russian"}) {
        Engine::Localization::LocalizationManager::Current().SetCurrentLanguage(language);
        // Switched on by hand because only active labels are checked and no send is attempted here
        // to raise them.
        feedback->_emailValidation->SetActive(true);  // the hints too
        feedback->_messageValidation->SetActive(true);
        feedback->Show();
        Frames(20);
        Shot(std::string("feedback-") + language);
        CheckLabels(feedback, std::string("feedback ") + language);
        feedback->Hide();
        Frames(20);
        // Shown through the controller because TryToShow counts requests and would skip some of
        // them.
        windows->Show(rateUs);
        Frames(20);
        Shot(std::string("rateus-") + language);
        CheckLabels(rateUs, std::string("rate-us ") + language);
        rateUs->Hide();
        Frames(20);
    }
}
