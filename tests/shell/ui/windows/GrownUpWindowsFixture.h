#pragma once
// The real app object and a small menu scene holding the grown-ups' windows: a gear button that
// opens the settings behind the gate, the menu music, the settings window and a rate-us window.
// Taps go through the input queue and the real event system; sound through the null backend.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Text.h"
#include "shell/controllers/audio/MusicPlayer.h"
#include "shell/controllers/audio/TavoAudioController.h"
#include "shell/controllers/windows/WindowsController.h"
#include "shell/saves/SavesController.h"
#include "shell/ui/windows/feedback/FeedbackWindow.h"
#include "shell/ui/windows/rateus/RateUsWindow.h"
#include "shell/ui/windows/settings/SettingsWindow.h"
#include "tests/common/TestInput.h"
#include "tests/shell/ShellTestSupport.h"

namespace GrownUpWindows {

inline constexpr const char* kScene = "Scenes/GrownUpWindowsTest";

class GrownUpWindowsTest : public ShellTests::ShellTest {
protected:
    GrownUpWindowsTest();
    ~GrownUpWindowsTest() override;

    Engine::Image Shot(const std::string& name);
    template <class T>
    T* Find(const std::string& name) {
        for (auto* c : app.FindObjectsOfType<T>(true))
            if (c->name() == name) return c;
        return nullptr;
    }
    void Tap(const Engine::Component* c);
    void Type(Engine::UI::InputField* field, const std::string& text);
    // Opens the settings through the gear and the gate, answering it rightly.
    void OpenSettings();
    std::string Calls();

    Pigmo::UI::Windows::Settings::SettingsWindow* settings = nullptr;
    Pigmo::UI::Windows::RateUs::RateUsWindow* rateUs = nullptr;
    Pigmo::UI::Windows::FeedbackWindow* feedback = nullptr;
    Pigmo::Controllers::Saves::SavesController* saves = nullptr;
    Pigmo::Controllers::Audio::TavoAudioController* audio = nullptr;
    Pigmo::Controllers::Windows::WindowsController* windows = nullptr;
    Engine::NullAudioBackend* backend = nullptr;
    std::vector<std::string> opened;
};

}  // namespace GrownUpWindows
