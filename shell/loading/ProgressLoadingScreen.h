#pragma once
// The game's loading screen: a full-window panel faded by its animator, a turning spinner and a
// bar that follows the load's progress. While it is faded out it lets touches through. A failed
// load writes its message on the panel. Designer fields: `_group`, `_progressFill`, `_spinner`,
// `_message`, `_spinDegreesPerSecond`.

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/loading/LoadingScreen.h"

namespace Pigmo::UI::LoadingScreens {

class ProgressLoadingScreen : public LoadingScreen {
public:
    Engine::Ref<Engine::UI::CanvasGroup> _group;
    Engine::Ref<Engine::UI::Image> _progressFill;
    Engine::Ref<Engine::Transform> _spinner;
    Engine::Ref<Engine::UI::Text> _message;
    float _spinDegreesPerSecond = -240;

    void Show() override;
    void UpdateView(float progress) override;
    void ShowError(const std::string& message) override;
    void Update() override;

    float progress() const { return _progress; }

private:
    float _progress = 0;
    float _angle = 0;
};

}  // namespace Pigmo::UI::LoadingScreens
