#pragma once
// Builds the standard window tree that the window animator drives, for scene and template
// builders (inside a build scope):
//   <name>       full-screen rect, CanvasGroup, Animator (content "ui/animators/Window"), the window
//     Root       the visual root, hidden while the window is hidden
//       Dim      full-screen tint that dims the scene and takes every tap behind the window
//       Frame    the rounded panel, centred, of the given size; the window's content goes here
// The window component is added last, so its set-up finds the animator and the root. Also the
// pieces windows share: round buttons with a label, the close "X" in a frame's corner.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Pigmo::UI::Windows {

struct WindowTemplateParts {
    Engine::GameObject* object = nullptr;
    Engine::UI::RectTransform* frame = nullptr;
    Engine::UI::Image* dim = nullptr;
};

namespace Palette {
inline const Engine::Color kInk{0.24f, 0.2f, 0.38f, 1};
inline const Engine::Color kPaper{1, 0.97f, 0.9f, 1};
inline const Engine::Color kFrameEdge{0.99f, 0.72f, 0.3f, 1};
inline const Engine::Color kButton{0.36f, 0.64f, 0.98f, 1};
inline const Engine::Color kClose{0.96f, 0.42f, 0.42f, 1};
inline const Engine::Color kAccept{0.42f, 0.8f, 0.42f, 1};
}  // namespace Palette

// The window animator controller from content (null, with a logged error, when it is missing).
Engine::AnimatorControllerPtr WindowAnimatorController();

WindowTemplateParts BuildWindowTree(const std::string& name, Engine::Transform* parent,
                                    Engine::Vector2 frameSize);

template <class T>
T* BuildWindow(const std::string& name, Engine::Transform* parent, Engine::Vector2 frameSize,
               WindowTemplateParts* parts = nullptr) {
    auto built = BuildWindowTree(name, parent, frameSize);
    if (parts) *parts = built;
    return built.object->AddComponent<T>();
}

// A rounded button of `color` with a centred white label (its "Label" child).
Engine::UI::Button* AddTextButton(const std::string& name, Engine::Transform* parent,
                                  Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                  std::string text, int fontSize);
// A rounded button of `color` showing the control's icon (content/ui/icons) in place of words, so a
// child who cannot read still knows it.
Engine::UI::Button* AddIconButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 position,
                                  Engine::Vector2 size, Engine::Color color, const std::string& icon);
// The round close button with its drawn "X", in the upper-right corner of `frame`.
Engine::UI::Button* AddCloseButton(Engine::UI::RectTransform* frame);
// Makes a label's text follow the localization term `term`.
void LocalizeLabel(Engine::UI::Text* label, const std::string& term);
// A label whose text follows the localization term `term`.
Engine::UI::Text* AddLocalizedLabel(const std::string& name, Engine::Transform* parent,
                                    Engine::Vector2 position, Engine::Vector2 size, const std::string& term,
                                    int fontSize, Engine::Color color);

}  // namespace Pigmo::UI::Windows
