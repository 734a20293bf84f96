#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicDamage.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {

class GraphicDamageTest : public TestSupport::AppTest {};

// A new look, a turn and a graphic going away each redraw only where the graphic is, and leave
// the screen a whole composite gives; a graphic on a canvas drawn into a texture still recomposites.
TEST_F(GraphicDamageTest, AChangedGraphicRedrawsOnlyWhereItIs) {
    Screen::SetResolution(96, 64);
    auto* cam = GameObject::Create("ScreenCamera");
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<Camera>()->set_backgroundColor({0.3f, 0.3f, 0.3f, 1});
    auto* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
    canvas->referenceResolution = {96, 64};
    auto* back = GameObject::Create("Back", canvas->transform());
    back->AddComponent<UI::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 50});
    back->AddComponent<UI::Image>()->set_color({0.9f, 0.8f, 0.2f, 1});
    auto* g = GameObject::Create("Spinner", back->transform());
    g->AddComponent<UI::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, 4}, {20, 12});
    auto* image = g->AddComponent<UI::Image>();
    image->set_sprite(
        Sprite::Create(TestSupport::SolidTexture(4, 4, {200, 40, 90, 255}, FilterMode::Bilinear)));
    auto& rendering = Rendering::Of(app);
    Frames(2);
    const Texture& frame = Screen::frame();
    auto expectPartialAndWhole = [&](const char* what, auto change) {
        const uint64_t partial = rendering.partialCompositeCount();
        change();
        Frames(1);
        EXPECT_EQ(rendering.partialCompositeCount(), partial + 1) << what;
        std::vector<uint8_t> drawn(frame.data(), frame.data() + frame.byteSize());
        rendering.CompositeScreen(true);
        EXPECT_EQ(drawn, std::vector<uint8_t>(frame.data(), frame.data() + frame.byteSize())) << what;
    };
    expectPartialAndWhole("colour", [&] { image->set_color({0.2f, 0.9f, 0.4f, 0.7f}); });
    expectPartialAndWhole("sprite", [&] { image->set_sprite(nullptr); });
    expectPartialAndWhole("fill", [&] {
        image->set_type(UI::ImageType::Filled);
        image->set_fillMethod(UI::FillMethod::Radial360);
        image->set_fillAmount(0.6f);
    });
    for (float deg : {30.0f, 75.0f, 200.0f})
        expectPartialAndWhole("turn", [&] {
            UI::TurnReportingDamage(*g->transform(), Quaternion::Euler({0, 0, deg}));
        });
    expectPartialAndWhole("gone", [&] { g->SetActive(false); });

    // The parent has a child: its turn is an ordinary change of the whole screen.
    const uint64_t partial = rendering.partialCompositeCount();
    UI::TurnReportingDamage(*back->transform(), Quaternion::Euler({0, 0, 10}));
    Frames(1);
    EXPECT_EQ(rendering.partialCompositeCount(), partial);

    // Drawn into a texture, the canvas's changes cannot be placed on the screen.
    auto* elsewhere = GameObject::Create("TextureCamera")->AddComponent<Camera>();
    elsewhere->set_targetTexture(RenderTexture::Create(96, 64, 0, "Elsewhere"));
    canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = elsewhere;
    EXPECT_FALSE(UI::DamageWhereDrawn(*back->GetComponent<UI::Image>()));
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}

}  // namespace
