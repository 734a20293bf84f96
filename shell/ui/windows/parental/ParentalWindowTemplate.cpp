/*
 * Lays out the gate window around a grid that grows with the number of buttons. The grid is
 * measured first because the window's height depends on it, and the parts are then placed
 * downwards from the frame's top edge. _buttonsRoot and _closeButton must be set before the
 * window's Awake, which reads both.
 */
#include "shell/ui/windows/parental/ParentalWindowTemplate.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows::Parental {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

ParentalWindow* BuildParentalWindow(Transform* parent, int buttonCount) {
    // At least one column, so the division below never meets zero. Rows round up: 12 buttons give
    // 2 rows, 7 also give 2, and 0 gives none.
    const int columns = std::max(1, std::min(buttonCount, 6));
    const int rows = (std::max(buttonCount, 0) + columns - 1) / columns;
    const Vector2 buttonSize{170, 150};
    const float gap = 26;
    const float gridHeight = rows * (buttonSize.y + gap);

    WindowTemplateParts parts;
    auto* window = BuildWindow<ParentalWindow>("ParentalWindow", parent, {1340, 470 + gridHeight}, &parts);
    auto* frame = parts.frame;
    float top = frame->sizeDelta().y * 0.5f;

    AddLocalizedLabel("Title", frame, {0, top - 95}, {1000, 90}, "Parental/Title", 64, Palette::kInk);
    window->_taskLabel = AddLabel("Task", frame, {0, top - 235}, {1100, 150}, "", 124, Palette::kInk);

    auto* buttonsRoot = AddRect("Buttons", frame, {0, top - 345 - gridHeight * 0.5f},
                                {columns * (buttonSize.x + gap), gridHeight});
    window->_buttonsRoot = buttonsRoot;
    for (int i = 0; i < buttonCount; ++i) {
        int row = i / columns, column = i % columns;
        // Centres the grid on its root: six columns run from x = -490 to 490 in steps of 196, and
        // two rows lie at y = 88 and -88.
        Vector2 position{(column - (columns - 1) * 0.5f) * (buttonSize.x + gap),
                         ((rows - 1) * 0.5f - row) * (buttonSize.y + gap)};
        auto* button = AddTextButton("Number" + std::to_string(i + 1), buttonsRoot, position, buttonSize,
                                     Palette::kButton, "", 88);
        auto* label = button->gameObject()->GetComponentInChildren<Engine::UI::Text>(true);
        // The label is captured, not its text, because UpdateTask rewrites the text for each
        // question.
        button->onClick.AddListener([window, label] { window->SelectNumber(label); });
    }
    window->_closeButton = AddCloseButton(frame);
    return window;
}

}  // namespace Pigmo::UI::Windows::Parental
