/*
 * Builds the object tree of a focus frame and paints its window picture in code.
 * CreateTutorialFocus makes the root with its controller, then fills the controller's image fields
 * through AddImage; only the central image gets the sprite from FocusWindowSprite and lets touches
 * through. Each call makes a new tree and a new texture.
 */
#include "components/tutorial/TutorialFocusTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;

namespace {
Engine::Ref<Engine::UI::Image> AddImage(Engine::Transform* parent, const char* name, Vector2 anchorMin,
                                        Vector2 anchorMax, bool blocks, Engine::SpritePtr sprite = nullptr) {
    auto* g = Engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<Engine::UI::RectTransform>();
    rt->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = g->AddComponent<Engine::UI::Image>();
    if (sprite) image->set_sprite(std::move(sprite));
    image->raycastTarget = blocks;
    return image;
}
}  // namespace

Engine::SpritePtr FocusWindowSprite() {
    constexpr int kSize = 128;
    constexpr float kRadius = 24, kSoft = 3;
    auto tex = Engine::Texture::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance inside the rounded rectangle that is the clear window.
            float px = x + 0.5f, py = y + 0.5f;
            // Only the offset beyond 40 (64 - 24) counts, so qx and qy are both positive only in
            // the corners, where hypot measures from the centre of the corner's circle.
            float qx = std::max(std::abs(px - kSize * 0.5f) - (kSize * 0.5f - kRadius), 0.0f);
            float qy = std::max(std::abs(py - kSize * 0.5f) - (kSize * 0.5f - kRadius), 0.0f);
            float outside = std::hypot(qx, qy) - kRadius;  // > 0 in the corners
            // Alpha climbs from 0 to 1 across the 3 pixels inside the outline. The centre gives
            // -24, so 0; a pixel halfway along a side at the border gives 23.5 - 24 = -0.5, so
            // about 0.83; the outermost corner pixel gives about 9.2 and is clamped to 1.
            float a = std::clamp((outside + kSoft) / kSoft, 0.0f, 1.0f);
            tex->SetPixel32(x, y, {255, 255, 255, uint8_t(std::nearbyint(a * 255))});
        }
    tex->Apply();
    return Engine::Sprite::Create(tex, 100);
}

TutorialFocusController* CreateTutorialFocus(Engine::Transform* canvas, Engine::Color visibleColor) {
    auto* root = Engine::GameObject::Create("TutorialFocus", canvas);
    root->AddComponent<Engine::UI::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* focus = root->AddComponent<TutorialFocusController>();
    // The fields are set after AddComponent returns, so code that runs while the controller is
    // being added cannot see them yet.
    focus->_visibleColor = visibleColor;
    focus->_centralRectImage =
        AddImage(root->transform(), "Central", {0, 0}, {1, 1}, false, FocusWindowSprite());
    focus->_topRectImage = AddImage(root->transform(), "Top", {0, 1}, {1, 1}, true);
    focus->_bottomRectImage = AddImage(root->transform(), "Bottom", {0, 0}, {1, 0}, true);
    focus->_leftRectImage = AddImage(root->transform(), "Left", {0, 0}, {0, 1}, true);
    focus->_rightRectImage = AddImage(root->transform(), "Right", {1, 0}, {1, 1}, true);
    return focus;
}

}  // namespace Pigmo::Minigames::Components
