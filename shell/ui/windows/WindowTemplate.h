#pragma once
// Builds the standard window tree that the window animator drives, for scene and template
// builders (inside a build scope):
//   <name>       full-screen rect, CanvasGroup, Animator (content "ui/animators/Window"), the window
//     Root       the visual root, hidden while the window is hidden
//       Dim      full-screen tint that dims the scene and takes every tap behind the window
//       Frame    the panel, centred, of the given size; the window's content goes here
// The window component is added last, so its set-up finds the animator and the root.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Pigmo::UI::Windows {

struct WindowTemplateParts {
    Engine::GameObject* object = nullptr;
    Engine::UI::RectTransform* frame = nullptr;
    Engine::UI::Image* dim = nullptr;
};

// The window animator controller from content (null, with a logged error, when it is missing).
Engine::AnimatorControllerPtr WindowAnimatorController();

WindowTemplateParts BuildWindowTree(const std::string& name, Engine::Transform* parent, Engine::Vector2 frameSize);

template <class T>
T* BuildWindow(const std::string& name, Engine::Transform* parent, Engine::Vector2 frameSize,
               WindowTemplateParts* parts = nullptr) {
    auto built = BuildWindowTree(name, parent, frameSize);
    if (parts) *parts = built;
    return built.object->AddComponent<T>();
}

// A rect of `size` centred `position` from its parent's centre.
Engine::UI::RectTransform* AddRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 position,
                                   Engine::Vector2 size);
// A rect stretched over its parent.
Engine::UI::RectTransform* AddStretchedRect(const std::string& name, Engine::Transform* parent);

}  // namespace Pigmo::UI::Windows
