/*
 * Ends the running minigame from a button tap by calling its manager's scenario-finishing handler.
 * The button is hooked at creation, while the manager is needed only at the tap, so it may be
 * assigned late or left for the tap to find.
 */
#include "shell/debugging/MinigameFinisher.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "shell/ui/windows/WindowTemplate.h"

namespace Pigmo::Debugging {

void MinigameFinisher::OnCreated() {
    auto* button = gameObject()->GetComponent<Engine::UI::Button>();
    if (!button) {
        Engine::Log::Error("[MinigameFinisher] " + name() + ": no button on the object", this);
        return;
    }
    Engine::Ref<MinigameFinisher> self = this;
    button->onClick.AddListener([self] {
        if (auto* s = self.get()) s->HandleButtonClicking();
    });
}

void MinigameFinisher::HandleButtonClicking() {
    // A manager found here is kept in the field, so later taps skip the scene search unless the
    // Ref has become empty.
    if (!_minigameManager)
        if (auto* scene = gameObject()->scene())
            _minigameManager = scene->FindObjectOfType<Pigmo::Minigames::MinigameManager>();
    auto* manager = _minigameManager.get();
    if (!manager) {
        Engine::Log::Error("[MinigameFinisher] no minigame manager in the scene", this);
        return;
    }
    manager->HandleScenarioFinishing();
}

MinigameFinisher* AddMinigameFinisher(Engine::Transform* canvas, Engine::Vector2 position,
                                      Pigmo::Minigames::MinigameManager* manager) {
    auto* button = UI::Windows::AddTextButton("MinigameFinisher", canvas, position, {200, 96},
                                              UI::Windows::Palette::kFrameEdge, "Finish", 40);
    auto* finisher = button->gameObject()->AddComponent<MinigameFinisher>();
    // Assigning after AddComponent is early enough, because OnCreated reads only the button.
    finisher->_minigameManager = manager;
    return finisher;
}

}  // namespace Pigmo::Debugging
