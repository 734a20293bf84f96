// The scene and UI skeleton components drawing through the CPU raster.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

using namespace Engine;

namespace {

// Builds skeleton components on game objects, runs frames and checks the drawn pixels along with
// the pose. Asset makes the fixture skeleton in memory, AddSkeleton puts it into the scene, and
// Shot renders the camera and reads its target back, so a change shows up by comparing two shots.
// The UI tests draw the same skeleton through a canvas, first into that target and then onto the
// screen, where the composite counters are checked too.
class SkeletonComponentTest : public TestSupport::RenderTest {
protected:
    std::shared_ptr<SkeletonDataAsset> Asset() {
        auto a = std::make_shared<SkeletonDataAsset>();
        a->data = TestSupport::MakeSkeletonData();
        return a;
    }
    // The asset and the animation name go in through the configuring callback. An empty name gives
    // a skeleton standing in its setup pose.
    SkeletonAnimation* AddSkeleton(const std::string& anim) {
        auto* g = GameObject::Create("Hero");
        return AddConfigured<SkeletonAnimation>(g, [&](SkeletonAnimation& s) {
            s.skeletonDataAsset = Asset();
            s.startingAnimation = anim;
        });
    }
    // Returns a copy of the pixels, so an earlier shot stays comparable after the next render.
    std::vector<Color32> Shot() {
        camera->Render();
        return target->GetPixels32();
    }
};

}  // namespace

TEST_F(SkeletonComponentTest, PlaysItsStartingAnimationEachFrameAndDrawsTheMesh) {
    auto* s = AddSkeleton("spin");
    ASSERT_TRUE(s->valid());
    EXPECT_EQ(s->AnimationName(), "spin");
    auto before = Shot();
    EXPECT_GT(Covered(), 0);
    Frames(15, 1.0f / 30);  // half a turn later the skeleton points elsewhere
    // 15 frames of 1/30 make 0.5 seconds, and spin turns 90 degrees a second. One frame is worth 3
    // degrees, so the tolerance of 0.5 still catches a frame too many or too few.
    EXPECT_NEAR(s->skeleton()->bones()[0].rotation, 45, 0.5f);
    EXPECT_NE(Shot(), before);

    // Manual steps while disabled; "" clears track 0 and keeps the pose.
    s->set_enabled(false);
    // Frames no longer advance a disabled component, but a direct Update does: 0.25 seconds add
    // 22.5 degrees to 45.
    Frames(5);
    EXPECT_NEAR(s->skeleton()->bones()[0].rotation, 45, 0.5f);
    s->Update(0.25f);
    EXPECT_NEAR(s->skeleton()->bones()[0].rotation, 67.5f, 0.5f);
    s->set_AnimationName("");
    EXPECT_EQ(s->AnimationName(), "");
    s->Update(0.5f);
    EXPECT_NEAR(s->skeleton()->bones()[0].rotation, 67.5f, 0.5f);

    // An unknown name plays nothing and says so once.
    s->set_AnimationName("fly");
    // Counts the warnings of the whole test, so the steps before must not have logged one either.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST_F(SkeletonComponentTest, OverridesAndTintReachThePixelsAtOnce) {
    auto* s = AddSkeleton("");
    Shot();
    EXPECT_GT(s->bounds().size().x, 0);
    Color32 plain = Px(9, 9);  // inside region a: white page times the green attachment
    EXPECT_EQ(plain, (Color32{0, 255, 0, 255}));
    auto red = Material::Create("Sprites/Default");
    red->set_mainTexture(TestSupport::SolidTexture(4, 4, {255, 0, 0, 255}));
    // Overrides are keyed by the material they replace, here the one of the atlas's first page,
    // which region a uses.
    s->CustomMaterialOverride().Add(s->skeletonDataAsset->PrimaryMaterial(), red);
    // Brings the override into the mesh without running a frame.
    s->RebuildMeshNow();
    Shot();
    EXPECT_EQ(Px(9, 9), (Color32{0, 0, 0, 255}));  // red texture under a green tint
    s->CustomMaterialOverride().Clear();
    // Neither the cleared override nor the new color gets an explicit rebuild here; the next Shot
    // has to show both. Alpha 0 leaves nothing of the mesh in the pixel.
    s->skeleton()->set_color(Color(1, 1, 1, 0));
    Shot();
    EXPECT_EQ(Px(9, 9).a, 0);
}

TEST_F(SkeletonComponentTest, UiSkeletonDrawsOnTheCanvasWithTheOverrideTexture) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
    // Drawing through the fixture's camera puts the UI into the target that Shot reads.
    canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    auto* g = GameObject::Create("UiHero", canvas->transform());
    g->AddComponent<UI::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* sg = AddConfigured<UI::SkeletonGraphic>(g, [&](UI::SkeletonGraphic& s) {
        s.skeletonDataAsset = Asset();
        s.meshScale = 60;
    });
    ASSERT_TRUE(sg->valid());
    auto green = [&](Color32 c) { return c == Color32{0, 255, 0, 255}; };
    auto first = Shot();
    long greenPixels = std::count_if(first.begin(), first.end(), green);
    // Without at least one green pixel the loop below would check nothing and pass.
    EXPECT_GT(greenPixels, 0);
    // The override texture replaces the page: blue under the green attachment is black.
    sg->set_overrideTexture(TestSupport::SolidTexture(4, 4, {0, 0, 255, 255}));
    auto second = Shot();
    for (size_t i = 0; i < first.size(); ++i)
        if (green(first[i])) {
            EXPECT_EQ(second[i], (Color32{0, 0, 0, 255})) << i;
        }
}

// A playing UI skeleton on the screen redraws only the rectangle its mesh covers (inside its
// mask) each step, and that leaves the same screen a whole composite gives.
TEST_F(SkeletonComponentTest, AUiSkeletonOnTheScreenRedrawsOnlyWhereItsMeshIs) {
    Screen::SetResolution(96, 64);
    // The fixture's camera renders into target, so the screen gets a camera of its own.
    auto* screenCam = GameObject::Create("ScreenCamera");
    screenCam->transform()->set_position({0, 0, -10});
    screenCam->AddComponent<Camera>()->set_backgroundColor({0.3f, 0.3f, 0.3f, 1});
    auto* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
    canvas->referenceResolution = {96, 64};
    auto* g = GameObject::Create("UiHero", canvas->transform());
    g->AddComponent<UI::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {30, 30});
    auto* sg = AddConfigured<UI::SkeletonGraphic>(g, [&](UI::SkeletonGraphic& s) {
        s.skeletonDataAsset = Asset();
        s.startingAnimation = "spin";
        s.meshScale = 2;
    });
    ASSERT_TRUE(sg->valid());
    auto& rendering = Rendering::Of(app);
    // Lets the first composites pass before the counters are read, so that the five steps start
    // from a settled screen.
    Frames(2);
    const uint64_t partial = rendering.partialCompositeCount(), composites = rendering.compositeCount();
    Frames(5, 1.0f / 30);
    // Both counters rise by five: each frame composited once, and each of those composites was
    // partial.
    EXPECT_EQ(rendering.compositeCount(), composites + 5);
    EXPECT_EQ(rendering.partialCompositeCount(), partial + 5) << "each step redraws only the skeleton";
    const Texture& frame = Screen::frame();
    // Copied because the whole composite below writes into the same frame texture; without the
    // copy the frame would be compared with itself.
    std::vector<uint8_t> stepped(frame.data(), frame.data() + frame.byteSize());
    rendering.CompositeScreen(true);
    EXPECT_EQ(stepped, std::vector<uint8_t>(frame.data(), frame.data() + frame.byteSize()));
    // The resolution is set through a static call and would otherwise carry over into later tests.
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}
