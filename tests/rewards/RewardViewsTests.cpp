// Mask names and the two captures the rewards puzzle is cut from.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "rewards/TextureCameraController.h"
#include "rewards/views/RewardPartView.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Rewards;
using Pigmo::Rewards::Scripts::Views::RewardPartView;

namespace {
class RewardViewsTest : public TestSupport::AppTest {};
}  // namespace

// The index is the text between the first underscore and the next one, or the end of the name, and
// it must be a number as a whole. "Mask_3_a" gives "3" and so 3, "Mask_3a" gives "3a" and so no
// index, and "M_0_1" stops at the second underscore and gives 0.
TEST_F(RewardViewsTest, MaskIndexReadsTheNumberAfterTheFirstUnderscore) {
    struct Case {
        const char* name;
        std::optional<int> index;
    } cases[] = {{"Mask_3", 3},
                 {"Mask_3_a", 3},
                 {"Mask_12", 12},
                 {"Mask", std::nullopt},
                 {"Mask_a", std::nullopt},
                 {"Mask_", std::nullopt},
                 {"Mask_3a", std::nullopt},
                 {"M_0_1", 0}};
    for (const auto& c : cases) EXPECT_EQ(RewardPartView::GetMaskIndex(c.name), c.index) << c.name;
}

TEST_F(RewardViewsTest, CapturesFillTheirOwnTexturesBoundToTheirMaterialSets) {
    TextureCameraController* tcc = nullptr;
    auto set1 = Engine::Material::Create("Sprites/Default"),
         set2 = Engine::Material::Create("Sprites/Default");
    Engine::SpriteRenderer* red = nullptr;
    {
        Engine::App::BuildScope scope(app);
        auto* go = Engine::GameObject::Create("Capture");
        go->transform()->set_position({100, 0, -10});
        auto* cam = go->AddComponent<Engine::Camera>();
        cam->set_backgroundColor(Engine::Color(0, 0, 1, 1));
        // The camera stays disabled, so it draws nothing by itself during frames; each capture
        // renders on request and must leave it disabled.
        cam->set_enabled(false);
        tcc = go->AddComponent<TextureCameraController>();
        tcc->_materials1 = {set1};
        tcc->_materials2 = {set2};
        auto tex = Engine::Texture::Create(4, 4);
        tex->Fill({255, 0, 0, 255});
        red = Engine::GameObject::Create("Red")->AddComponent<Engine::SpriteRenderer>();
        red->set_sprite(Engine::Sprite::Create(tex, 1));  // 4 x 4 units
        red->transform()->set_position({100, 0, 0});
    }
    // The size is in world units: the orthographic size is half the height, 14 / 2 = 7, and the
    // aspect is 20 / 14, although the texture is square.
    tcc->Initialize({20, 14});
    tcc->Capture1("default1");
    EXPECT_FLOAT_EQ(tcc->camera()->aspect(), 20.0f / 14.0f);
    EXPECT_FLOAT_EQ(tcc->camera()->orthographicSize(), 7);
    EXPECT_FALSE(tcc->camera()->enabled());
    // The target is released after the capture, so the camera no longer points at the texture.
    EXPECT_EQ(tcc->camera()->targetTexture(), nullptr);
    auto first = tcc->capture1();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 2048);
    EXPECT_EQ(first->height(), 2048);
    EXPECT_EQ(first->name(), "default1");
    EXPECT_EQ(set1->mainTexture(), first);
    // The 20 x 14 view stretched over the square: the centre is red, the corners blue.
    EXPECT_EQ(first->GetPixel32(1024, 1024), (Engine::Color32{255, 0, 0, 255}));
    // The sprite fills only the middle 4 of 20 units across, about pixels 819 to 1229, so pixel 10
    // shows the background.
    EXPECT_EQ(first->GetPixel32(10, 10), (Engine::Color32{0, 0, 255, 255}));

    // The tint multiplies the texture colour: red times green leaves 0 in every channel.
    red->set_color(Engine::Color(0, 1, 0, 1));
    tcc->Capture2("default2");
    EXPECT_EQ(set2->mainTexture(), tcc->capture2());
    // The second capture needs a texture of its own; drawing into the first would change what set
    // 1 shows.
    EXPECT_NE(tcc->capture2(), first);
    EXPECT_EQ(set1->mainTexture(), first);  // set 1 keeps the silhouette
    EXPECT_EQ(tcc->renderTexture(), tcc->capture2());
    // The red sprite now tinted green draws black: the second capture sees the change.
    EXPECT_EQ(tcc->capture2()->GetPixel32(1024, 1024), (Engine::Color32{0, 0, 0, 255}));
}
