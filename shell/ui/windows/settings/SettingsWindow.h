#pragma once
// The grown-ups' settings, opened from the menu behind the parental gate: tab pages, the sound
// switch (mutes or unmutes the mix at once and starts or stops the scene's music; the record is
// saved when the window hides), one button per language (relabels every live text), the build's
// version, and the way to the feedback window, which brings this window back when it closes.
// Designer fields: `_soundsButton`, `_versionLabel`, `_tabButtons` with `_tabObjects` (same
// order and length), `_languageButtons` with `_languages` (the package's language names),
// `_musicPlayer` (optional), `_buildInfo`. Mismatched lists are logged and only the pairs are used.

#include <memory>
#include <string>
#include <vector>

#include "core/app/BuildInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/ui/buttons/StatesButtonExtension.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::Controllers::Audio {
class MusicPlayer;
}
namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}
namespace Pigmo::Controllers::Parental {
class ParentalControllerBase;
}
namespace Pigmo::Controllers::Windows {
class WindowsControllerBase;
}
namespace Pigmo::UI::Windows {
class FeedbackWindow;
}

namespace Pigmo::UI::Windows::Settings {

class SettingsWindow : public Window {
public:
    Engine::Ref<Buttons::StatesButtonExtension> _soundsButton;
    Engine::Ref<Engine::UI::Text> _versionLabel;
    std::vector<Engine::Ref<Buttons::StatesButtonExtension>> _tabButtons;
    std::vector<Engine::Ref<Engine::GameObject>> _tabObjects;
    std::vector<Engine::Ref<Buttons::StatesButtonExtension>> _languageButtons;
    std::vector<std::string> _languages;
    Engine::Ref<Controllers::Audio::MusicPlayer> _musicPlayer;
    std::shared_ptr<const Tavo::Core::App::BuildInfo> _buildInfo;

    void Inject(Engine::DiContainer& container) override;
    void Start() override;
    void OnDestroy() override;

    void Initialize();
    void InitializeButtons();
    void TabSwitch(int index);
    void LanguageSwitch(int index);
    void EnableSounds();
    void TryShowSettingsWindow();
    void OpenFeedbackWindow();

    void OnShowed(bool instant) override;
    void OnHided(bool instant) override;

    FeedbackWindow* feedbackWindow() const;

private:
    void FeedbackWindowClosed();
    void UpdateLanguageButtons();
    bool SoundsEnabled() const;

    Engine::Ref<FeedbackWindow> _feedbackWindow;
    Engine::Ref<Controllers::Saves::SavesControllerBase> _savesController;
    Engine::Ref<Controllers::Parental::ParentalControllerBase> _parentalController;
    Engine::Ref<Controllers::Windows::WindowsControllerBase> _windowsController;
    Engine::EventConnection _feedbackClosed;
    bool _buttonsBound = false;
};

}  // namespace Pigmo::UI::Windows::Settings
