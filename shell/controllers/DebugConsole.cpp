/*
 * Copies newly logged entries into a bounded queue each frame and redraws the text from it.
 * Capturing lasts only while the component is enabled, but the queue outlives it, so lines already
 * shown are still there after the panel is hidden and shown again. Build assembles the panel that
 * hosts the component.
 */
#include "shell/controllers/DebugConsole.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pigmo::Debugging {

void DebugConsole::OnEnable() { _capture = std::make_unique<Engine::LogCapture>(); }

void DebugConsole::OnDisable() { _capture.reset(); }

void DebugConsole::Update() {
    if (!_capture) return;
    auto entries = _capture->Entries();
    if (entries.empty()) return;
    // Emptied once the entries are taken, or the next frame would add the same ones again.
    _capture->Clear();
    for (auto& e : entries) {
        _shown.push_back((e.level == Engine::LogLevel::Info ? "" : Engine::Log::LevelName(e.level) + ": ") +
                         e.text);
        while (int(_shown.size()) > std::max(1, _lines)) _shown.pop_front();
    }
    if (auto* text = GetComponentInChildren<Engine::UI::Text>(true)) {
        std::string all;
        for (auto& line : _shown) all += (all.empty() ? "" : "\n") + line;
        text->set_text(all);
    }
}

Engine::GameObject* DebugConsole::Build(Engine::Transform* parent) {
    auto* go = Engine::GameObject::Create("DebugConsole", parent);
    // Deactivated before the console component is added, so that OnEnable does not start a capture
    // until the panel is shown.
    go->SetActive(false);
    go->AddComponent<Engine::UI::RectTransform>()->Set({0, 0}, {1, 0.3f}, {0.5f, 0}, {0, 0}, {0, 0});
    // A view only: taps go through to whatever lies under it.
    auto* back = go->AddComponent<Engine::UI::Image>();
    back->set_color(Engine::Color(0, 0, 0, 0.55f));
    back->raycastTarget = false;
    auto* label = Engine::GameObject::Create("Lines", go->transform());
    label->AddComponent<Engine::UI::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -16});
    auto* text = label->AddComponent<Engine::UI::Text>();
    text->raycastTarget = false;
    text->set_fontSize(18);
    text->set_color(Engine::Color(0.85f, 1, 0.85f, 1));
    text->set_alignment(Engine::UI::TextAnchor::LowerLeft);
    go->AddComponent<DebugConsole>();
    return go;
}

}  // namespace Pigmo::Debugging
