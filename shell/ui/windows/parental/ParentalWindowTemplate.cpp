#include "shell/ui/windows/parental/ParentalWindowTemplate.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "shell/ui/windows/WindowTemplate.h"

namespace Pigmo::UI::Windows::Parental {

using namespace Engine;

namespace {
Engine::UI::Text* AddLabel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, int fontSize,
                   Color color, std::string text = {}) {
    auto* label = AddRect(name, parent, position, size)->gameObject()->AddComponent<Engine::UI::Text>();
    label->set_text(std::move(text));
    label->set_fontSize(fontSize);
    label->set_color(color);
    label->set_alignment(Engine::UI::TextAnchor::MiddleCenter);
    label->raycastTarget = false;
    return label;
}

Engine::UI::Button* AddButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color) {
    auto* image = AddRect(name, parent, position, size)->gameObject()->AddComponent<Engine::UI::Image>();
    image->set_color(color);
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    return button;
}
}  // namespace

ParentalWindow* BuildParentalWindow(Transform* parent, int buttonCount) {
    const Color ink(0.22f, 0.2f, 0.35f, 1);
    const int columns = std::max(1, std::min(buttonCount, 6));
    const int rows = (std::max(buttonCount, 0) + columns - 1) / columns;
    const Vector2 buttonSize{170, 150};
    const float gap = 24;

    WindowTemplateParts parts;
    auto* window = BuildWindow<ParentalWindow>("ParentalWindow", parent, {1320, 560 + rows * (buttonSize.y + gap)}, &parts);
    auto* frame = parts.frame;
    float top = frame->sizeDelta().y * 0.5f;

    AddLabel("Title", frame, {0, top - 90}, {1100, 90}, 60, ink, "For grown-ups");
    window->_taskLabel = AddLabel("Task", frame, {0, top - 230}, {1100, 150}, 120, ink);

    auto* buttonsRoot = AddRect("Buttons", frame, {0, top - 330 - rows * (buttonSize.y + gap) * 0.5f},
                                {columns * (buttonSize.x + gap), rows * (buttonSize.y + gap)});
    window->_buttonsRoot = buttonsRoot;
    for (int i = 0; i < buttonCount; ++i) {
        int row = i / columns, column = i % columns;
        Vector2 position{(column - (columns - 1) * 0.5f) * (buttonSize.x + gap),
                         ((rows - 1) * 0.5f - row) * (buttonSize.y + gap)};
        auto* button = AddButton("Number" + std::to_string(i + 1), buttonsRoot, position, buttonSize,
                                 Color(0.45f, 0.7f, 1, 1));
        auto* label = AddLabel("Label", button->transform(), {0, 0}, buttonSize, 84, Color::white());
        button->onClick.AddListener([window, label] { window->SelectNumber(label); });
    }

    auto* close = AddButton("Close", frame, {frame->sizeDelta().x * 0.5f - 40, top - 40}, {120, 120},
                            Color(1, 0.45f, 0.45f, 1));
    AddLabel("X", close->transform(), {0, 0}, {120, 120}, 80, Color::white(), "X");
    window->_closeButton = close;
    return window;
}

}  // namespace Pigmo::UI::Windows::Parental
