#include "components/demo/ComponentsTestScene.h"

#include <algorithm>
#include <cmath>

#include "components/help/HelpHandTemplate.h"
#include "components/input/Collider2D_Button.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Pigmo::Minigames::Components {

namespace {
using namespace Engine;

constexpr int kButtonLayer = 11;
constexpr float kCandyRadius = 1.1f;

// A round candy: a disc with a darker rim and a glossy spot.
TexturePtr CandyTexture(int size, Color32 body) {
    auto t = Texture::Create(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r, d = std::hypot(dx, dy);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            float shade = d > r * 0.86f ? 0.72f : 1.0f;
            float gloss = std::clamp(1 - std::hypot(dx + r * 0.35f, dy - r * 0.35f) / (r * 0.28f), 0.0f, 1.0f);
            auto ch = [&](uint8_t c) { return uint8_t(std::min(255.0f, c * shade + (255 - c * shade) * gloss * 0.8f)); };
            t->SetPixel32(x, y, {ch(body.r), ch(body.g), ch(body.b), uint8_t(a * 255)});
        }
    t->Apply();
    return t;
}

class ComponentsTestDriver : public Component {
public:
    Ref<Collider2D_Button> _candy;
    Ref<HelpHandController> _hand;
    Ref<TutorialFocusController> _focus;
    int clicks = 0;

    void Start() override {
        _candy->Initialize();
        _candy->PointerClickNoArg.Subscribe([this] { OnCandy(); });
        _hand->SetTargetTransform(_candy->transform());
        _hand->StartTapTransform(false);
        _focus->Focus(_candy->transform(), {kCandyRadius * 2.4f, kCandyRadius * 2.4f}).Forget();
    }

private:
    void OnCandy() {
        ++clicks;
        Tweens::PunchScale(_candy->transform(), {0.25f, 0.25f, 0}, 0.4f);
        if (_hand) _hand->StopTapTransform(false);
        if (_focus) _focus->UnFocus().Forget();
    }
};

void Build(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.99f, 0.93f, 0.82f, 1));

    auto* others = GameObject::Create("Candies");
    const Color32 colors[] = {{120, 200, 255, 255}, {130, 220, 120, 255}, {255, 200, 70, 255}};
    for (int i = 0; i < 3; ++i) {
        auto* g = GameObject::Create("Candy" + std::to_string(i), others->transform());
        g->transform()->set_position({-6.0f + i * 3.0f, 2.5f - (i % 2) * 3.5f, 0});
        g->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(CandyTexture(200, colors[i]), 100));
    }
    auto* candy = GameObject::Create("Candy");
    candy->set_layer(kButtonLayer);
    candy->transform()->set_position({4, -1, 0});
    candy->AddComponent<SpriteRenderer>()->set_sprite(
        Sprite::Create(CandyTexture(220, {255, 110, 150, 255}), 220 / (kCandyRadius * 2)));
    candy->AddComponent<CircleCollider2D>()->set_radius(kCandyRadius);
    auto* button = candy->AddComponent<Collider2D_Button>();

    auto* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<UI::Canvas>();
    canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->set_sortingOrder(100);  // over the play area, under the hand
    auto* focus = CreateTutorialFocus(canvasObject->transform());

    auto* hand = CreateHelpHand();

    auto* driver = GameObject::Create("Driver")->AddComponent<ComponentsTestDriver>();
    driver->_candy = button;
    driver->_hand = hand;
    driver->_focus = focus;
}
}  // namespace

void RegisterComponentsTestScene() { SceneRegistry::Register(kComponentsTestScene, Build); }

}  // namespace Pigmo::Minigames::Components
