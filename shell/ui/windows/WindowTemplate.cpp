#include "shell/ui/windows/WindowTemplate.h"

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ConfigReader.h"
#include "engine/ui/Canvas.h"

namespace Pigmo::UI::Windows {

using namespace Engine;

AnimatorControllerPtr WindowAnimatorController() {
    if (!ConfigRegistry::Contains("AnimatorController")) AnimatorControllerAsset::RegisterAssetType();
    auto asset = Resources::Load<AnimatorControllerAsset>("ui/animators/Window");
    return asset ? asset->controller : nullptr;
}

Engine::UI::RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<Engine::UI::RectTransform>();
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt;
}

Engine::UI::RectTransform* AddStretchedRect(const std::string& name, Transform* parent) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<Engine::UI::RectTransform>();
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rt;
}

WindowTemplateParts BuildWindowTree(const std::string& name, Transform* parent, Vector2 frameSize) {
    WindowTemplateParts parts;
    auto* rect = AddStretchedRect(name, parent);
    parts.object = rect->gameObject();
    parts.object->AddComponent<Engine::UI::CanvasGroup>();
    auto* animator = parts.object->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(WindowAnimatorController());

    auto* root = AddStretchedRect("Root", rect);
    // Hidden until the animator first shows it, so a new window never flashes on screen.
    root->gameObject()->SetActive(false);
    parts.dim = AddStretchedRect("Dim", root)->gameObject()->AddComponent<Engine::UI::Image>();
    parts.dim->set_color(Color(0.08f, 0.06f, 0.2f, 0.6f));
    parts.frame = AddRect("Frame", root, {0, 0}, frameSize);
    parts.frame->gameObject()->AddComponent<Engine::UI::Image>()->set_color(Color(1, 0.97f, 0.9f, 1));
    return parts;
}

}  // namespace Pigmo::UI::Windows
