// The settings window in a menu scene, driven by taps: the gate in front of it, tabs, the sound
// switch (saved setting, mixer snapshot and the music), the language buttons relabelling every
// live text, the version, and the way to the feedback window and back.

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/localization/Localize.h"
#include "shell/ui/buttons/StatesButtonExtension.h"
#include "shell/ui/windows/parental/ParentalWindow.h"
#include "tests/shell/ui/windows/GrownUpWindowsFixture.h"

using namespace GrownUpWindows;

namespace {

bool Active(Engine::GameObject* go) { return go && go->activeInHierarchy(); }

class SettingsWindowTest : public GrownUpWindowsTest {};

}  // namespace

TEST_F(SettingsWindowTest, OpensBehindTheGateOnTheFirstTabEveryTime) {
    EXPECT_FALSE(settings->IsShowed());
    OpenSettings();
    EXPECT_TRUE(Active(settings->_tabObjects[0].get()));
    Tap(settings->_tabButtons[2].get());
    EXPECT_FALSE(Active(settings->_tabObjects[0].get()));
    EXPECT_TRUE(Active(settings->_tabObjects[2].get()));
    EXPECT_TRUE(settings->_tabButtons[2]->IsActive());
    EXPECT_FALSE(settings->_tabButtons[0]->IsActive());
    Tap(settings->_tabButtons[2].get());  // the open tab stays open
    EXPECT_TRUE(settings->_tabButtons[2]->IsActive());
    EXPECT_TRUE(Active(settings->_tabObjects[2].get()));

    Tap(Find<Engine::UI::Button>("Close"));
    Frames(20);
    EXPECT_FALSE(settings->IsShowed());
    settings->Show();
    Frames(20);
    EXPECT_TRUE(Active(settings->_tabObjects[0].get()));
    EXPECT_FALSE(Active(settings->_tabObjects[2].get()));
}

TEST_F(SettingsWindowTest, AWrongGateAnswerKeepsTheWindowClosed) {
    Tap(Find<Engine::UI::Button>("Gear"));
    Frames(20);
    auto* gate = app.FindObjectOfType<Pigmo::UI::Windows::Parental::ParentalWindow>(true);
    std::string sum = std::to_string(gate->firstNumber() + gate->secondNumber());
    for (auto& b : gate->buttons())
        if (b->gameObject()->GetComponentInChildren<Engine::UI::Text>(true)->text() != sum) {
            Tap(b.get());
            break;
        }
    Frames(40);
    EXPECT_FALSE(settings->IsShowed());
}

TEST_F(SettingsWindowTest, TheSoundSwitchMutesAtOnceStopsTheMusicAndIsSavedOnHide) {
    EXPECT_EQ(Calls(), "start 1 MusicMenu 0.6 loop");
    OpenSettings();
    ASSERT_TRUE(settings->_soundsButton->IsActive());
    Calls();
    Tap(settings->_soundsButton.get());
    EXPECT_FALSE(settings->_soundsButton->IsActive());
    EXPECT_FALSE(saves->GetSettingsData()->enableSounds);
    EXPECT_FLOAT_EQ(audio->mixer->master()->volume(), 0);  // the muted snapshot, in the same frame
    EXPECT_NE(Calls().find("stop 1"), std::string::npos);

    // Saved when the window hides: a fresh load of the record reads the switch.
    Tap(Find<Engine::UI::Button>("Close"));
    Frames(20);
    saves->GetSettingsData()->enableSounds = true;
    saves->LoadAll();
    EXPECT_FALSE(saves->GetSettingsData()->enableSounds);

    // On again: the mix comes back and so does the music.
    settings->Show();
    Frames(20);
    EXPECT_FALSE(settings->_soundsButton->IsActive());
    Calls();
    Tap(settings->_soundsButton.get());
    EXPECT_TRUE(saves->GetSettingsData()->enableSounds);
    EXPECT_FLOAT_EQ(audio->mixer->master()->volume(), 1);
    EXPECT_NE(Calls().find("MusicMenu 0.6 loop"), std::string::npos);
}

TEST_F(SettingsWindowTest, ALanguageButtonRelabelsEveryLiveText) {
    OpenSettings();
    Tap(settings->_tabButtons[1].get());
    EXPECT_TRUE(settings->_languageButtons[0]->IsActive());
    EXPECT_FALSE(settings->_languageButtons[1]->IsActive());
    // Every localized label on screen follows the switch at once; the ones in hidden pages and
    // windows are right when they show.
    auto& loc = Engine::Localization::LocalizationManager::Current();
    auto checkShown = [&](const char* when) {
        int shown = 0;
        for (auto* l : app.FindObjectsOfType<Engine::Localization::Localize>(false)) {
            ++shown;
            EXPECT_EQ(l->GetComponent<Engine::UI::Text>()->text(), loc.Translate(l->mTerm))
                << when << " " << l->mTerm;
        }
        return shown;
    };
    Tap(settings->_languageButtons[1].get());
    EXPECT_EQ(loc.currentLanguage(), "Russian");
    EXPECT_FALSE(settings->_languageButtons[0]->IsActive());
    EXPECT_TRUE(settings->_languageButtons[1]->IsActive());
    EXPECT_EQ(Find<Engine::UI::Text>("SettingsTitle")->text(), "Настройки");
    EXPECT_GE(checkShown("language tab"), 6);
    Tap(settings->_tabButtons[0].get());
    EXPECT_EQ(Find<Engine::UI::Text>("SoundLabel")->text(), "Звук");
    checkShown("general tab");
    Tap(settings->_tabButtons[2].get());
    EXPECT_EQ(Find<Engine::UI::Text>("VersionCaption")->text(), "Версия");
    Tap(Find<Engine::UI::Button>("Close"));
    Frames(20);
    windows->Show(rateUs);
    Frames(20);
    EXPECT_EQ(Find<Engine::UI::Text>("RateUsQuestion")->text(), "Вам нравится игра?");
    checkShown("rate-us window");
    rateUs->Hide();
    Frames(20);
    settings->Show();
    Frames(20);
    Tap(settings->_tabButtons[1].get());
    Tap(settings->_languageButtons[0].get());
    EXPECT_EQ(Find<Engine::UI::Text>("SettingsTitle")->text(), "Settings");
}

TEST_F(SettingsWindowTest, TheVersionLabelShowsTheBuildsFullVersion) {
    auto info = Engine::Resources::Load<Tavo::Core::App::BuildInfo>("app/BuildInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(settings->_versionLabel->text(), info->GetFullVersionName());
    EXPECT_EQ(settings->_versionLabel->text().rfind("1.0.", 0), 0u);
}

TEST_F(SettingsWindowTest, FeedbackOpensFromSettingsAndItsCloseButtonBringsSettingsBack) {
    OpenSettings();
    Tap(Find<Engine::UI::Button>("FeedbackButton"));
    Frames(20);
    EXPECT_FALSE(settings->IsShowed());
    ASSERT_TRUE(feedback->IsShowed());
    Engine::UI::Button* close = nullptr;
    for (auto* b : feedback->gameObject()->GetComponentsInChildren<Engine::UI::Button>(true))
        if (b->name() == "Close") close = b;
    ASSERT_NE(close, nullptr);
    Tap(close);
    Frames(20);
    EXPECT_FALSE(feedback->IsShowed());
    EXPECT_TRUE(settings->IsShowed());
    // The handler took itself off: a later close of the feedback window does not reopen settings.
    Tap(Find<Engine::UI::Button>("Close"));
    Frames(20);
    feedback->Show();
    Frames(20);
    feedback->CloseWindow();
    Frames(20);
    EXPECT_FALSE(settings->IsShowed());
}
