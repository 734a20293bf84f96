/*
 * Keeps the buttons, pages and music of the settings window in step with the settings record and
 * the current language. Inject collects the controllers, Start brings the buttons to the stored
 * state and binds their clicks, and the click handlers then change record or language directly. A
 * sound change acts at once, while writing the record waits for OnHided. OpenFeedbackWindow trades
 * this window for the shared feedback window and subscribes to its closing, and
 * FeedbackWindowClosed undoes both.
 */
#include "shell/ui/windows/settings/SettingsWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/LocalizationManager.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/controllers/audio/MusicPlayer.h"
#include "shell/controllers/parental/ParentalControllerBase.h"
#include "shell/controllers/windows/WindowsControllerBase.h"
#include "shell/saves/SavesControllerBase.h"
#include "shell/ui/windows/feedback/FeedbackWindow.h"

namespace Pigmo::UI::Windows::Settings {

using Engine::Localization::LocalizationManager;

void SettingsWindow::Inject(Engine::DiContainer& container) {
    Window::Inject(container);
    _savesController = container.TryResolve<Controllers::Saves::SavesControllerBase>();
    _parentalController = container.TryResolve<Controllers::Parental::ParentalControllerBase>();
    _windowsController = container.TryResolve<Controllers::Windows::WindowsControllerBase>();
}

void SettingsWindow::Start() { Initialize(); }

// The feedback window is shared and may outlive this one, so the handler is taken off it here.
void SettingsWindow::OnDestroy() {
    if (auto* feedback = _feedbackWindow.get()) feedback->OnCloseWindow.Unsubscribe(_feedbackClosed);
}

FeedbackWindow* SettingsWindow::feedbackWindow() const { return _feedbackWindow.get(); }

void SettingsWindow::Initialize() {
    InitializeButtons();
    if (auto* label = _versionLabel.get())
        label->set_text(_buildInfo ? _buildInfo->GetFullVersionName() : std::string());
    // Until this has run, feedbackWindow() returns null and OpenFeedbackWindow only logs an error.
    if (auto* windows = _windowsController.get()) _feedbackWindow = windows->GetFeedbackWindow();
}

// With no saves controller or no record, sound counts as on.
bool SettingsWindow::SoundsEnabled() const {
    auto* saves = _savesController.get();
    auto settings = saves ? saves->GetSettingsData() : nullptr;
    return !settings || settings->enableSounds;
}

void SettingsWindow::InitializeButtons() {
    if (auto* sounds = _soundsButton.get()) sounds->SetState(SoundsEnabled());
    if (_tabButtons.size() != _tabObjects.size())
        Engine::Log::Error("[SettingsWindow] " + std::to_string(_tabButtons.size()) + " tab buttons for " +
                               std::to_string(_tabObjects.size()) + " pages; only the pairs are used",
                           this);
    if (_languageButtons.size() != _languages.size())
        Engine::Log::Error("[SettingsWindow] " + std::to_string(_languageButtons.size()) +
                               " language buttons for " + std::to_string(_languages.size()) +
                               " languages; only the pairs are used",
                           this);
    // These two calls stand before the guard, so a repeated Initialize still refreshes the view
    // without adding handlers.
    TabSwitch(0);
    UpdateLanguageButtons();
    // Initialize may run again; the click bindings are made once.
    if (_buttonsBound) return;
    _buttonsBound = true;
    // The handlers hold a Ref and check it at the click, so one whose window no longer resolves
    // does nothing.
    Engine::Ref<SettingsWindow> self = this;
    for (size_t i = 0; i < _tabButtons.size(); ++i)
        if (auto* b = _tabButtons[i].get())
            b->onClick.Subscribe([self, i] {
                if (auto* s = self.get()) s->TabSwitch(int(i));
            });
    for (size_t i = 0; i < _languageButtons.size(); ++i)
        if (auto* b = _languageButtons[i].get())
            b->onClick.Subscribe([self, i] {
                if (auto* s = self.get()) s->LanguageSwitch(int(i));
            });
}

// Sets every pair instead of remembering the previous page: with three pairs, index 1 gives off,
// on, off. An index that matches no pair turns them all off.
void SettingsWindow::TabSwitch(int index) {
    size_t count = std::min(_tabButtons.size(), _tabObjects.size());
    for (size_t i = 0; i < count; ++i) {
        bool on = int(i) == index;
        if (auto* b = _tabButtons[i].get()) b->SetState(on);
        if (auto* page = _tabObjects[i].get()) page->SetActive(on);
    }
}

// Compares names exactly; a current language that is not in the list leaves every button off.
void SettingsWindow::UpdateLanguageButtons() {
    const std::string& current = LocalizationManager::Current().currentLanguage();
    size_t count = std::min(_languageButtons.size(), _languages.size());
    for (size_t i = 0; i < count; ++i)
        if (auto* b = _languageButtons[i].get()) b->SetState(_languages[i] == current);
}

// The buttons are refreshed by reading the language back from the manager, so they show what is in
// force rather than what was clicked. An index outside the list changes no language.
void SettingsWindow::LanguageSwitch(int index) {
    if (index >= 0 && size_t(index) < _languages.size())
        LocalizationManager::Current().SetCurrentLanguage(_languages[size_t(index)]);
    UpdateLanguageButtons();
}

void SettingsWindow::EnableSounds() {
    auto* saves = _savesController.get();
    auto settings = saves ? saves->GetSettingsData() : nullptr;
    if (!settings) {
        Engine::Log::Error("[SettingsWindow] no settings record; the sound switch does nothing", this);
        return;
    }
    // The flag is flipped in the record itself and the new value drives both outputs: from true, a
    // click stores false, switches the mix off and stops the music.
    settings->enableSounds = !settings->enableSounds;
    bool on = settings->enableSounds;
    if (_audioController) _audioController->EnableSounds(on);
    if (auto* music = _musicPlayer.get()) {
        if (on)
            music->Play();
        else
            music->Stop();
    }
}

// Each showing starts on the first page, whichever tab was open before, and that includes coming
// back from feedback.
void SettingsWindow::OnShowed(bool instant) {
    Window::OnShowed(instant);
    TabSwitch(0);
}

void SettingsWindow::OnHided(bool instant) {
    Window::OnHided(instant);
    if (auto* saves = _savesController.get()) saves->SaveSettingsData();
}

void SettingsWindow::TryShowSettingsWindow() {
    auto* parental = _parentalController.get();
    if (!parental) {
        // Never open the grown-ups' window without its gate.
        Engine::Log::Error("[SettingsWindow] no parental controller; the window stays closed", this);
        return;
    }
    // The gate may answer much later, so the window is resolved again inside the callback before
    // it is shown.
    Engine::Ref<SettingsWindow> self = this;
    parental->Show(
        [self] {
            if (auto* s = self.get()) s->Show();
        },
        nullptr, nullptr);
}

void SettingsWindow::OpenFeedbackWindow() {
    auto* feedback = _feedbackWindow.get();
    if (!feedback) {
        Engine::Log::Error("[SettingsWindow] no feedback window", this);
        return;
    }
    if (IsShowed()) Hide();
    // The old subscription goes before the new one is made, so opening twice still leaves one
    // handler. Subscribing comes before Show so that no close can be missed.
    feedback->OnCloseWindow.Unsubscribe(_feedbackClosed);
    Engine::Ref<SettingsWindow> self = this;
    _feedbackClosed = feedback->OnCloseWindow.Subscribe([self] {
        if (auto* s = self.get()) s->FeedbackWindowClosed();
    });
    if (!feedback->IsShowed()) feedback->Show();
}

// Unsubscribing makes the return happen once for each opening. Otherwise the settings would also
// appear when the shared feedback window closes after being opened from elsewhere, such as the
// rating prompt.
void SettingsWindow::FeedbackWindowClosed() {
    if (!IsShowed()) Show();
    if (auto* feedback = _feedbackWindow.get()) feedback->OnCloseWindow.Unsubscribe(_feedbackClosed);
    _feedbackClosed = {};
}

}  // namespace Pigmo::UI::Windows::Settings
