/*
 * Checks the sprite effect components by building small scenes, stepping the app by fixed frame
 * times and comparing positions, material properties, colors and log entries with values worked
 * out by hand. Scenes are put together inside a BuildScope and read after it closes, because the
 * components take their settings from fields filled in after they are added. The scroll tests
 * measure progress as a fraction from start to finish, so expected positions come from velocity
 * over range times elapsed time. Faulty settings are tested as well: they must leave finite values
 * and log an error once rather than on each update.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "coloring/effects/BackgroundHorizontalScroll.h"
#include "coloring/effects/BackgroundVerticalScroll.h"
#include "coloring/effects/GrassSpritesPackH.h"
#include "coloring/effects/MaterialFeeders.h"
#include "coloring/effects/RenderersGroup.h"
#include "coloring/effects/SpriteUVScroll.h"
#include "coloring/effects/TavoFur.h"
#include "coloring/effects/VignetingSprite.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Fx::Sprites;

namespace {

class SpriteEffectsTest : public TestSupport::AppTest {
protected:
    // The position is set after the object gets its parent. The tests' parents sit at the origin,
    // so local and world positions agree.
    Engine::Transform* At(const char* name, Engine::Vector3 p, Engine::Transform* parent = nullptr) {
        auto* g = Engine::GameObject::Create(name, parent);
        g->transform()->set_position(p);
        return g->transform();
    }
    // The sprite has 100 pixels to a unit, so the default 100 pixels make it 1 unit wide and 200
    // make it 2. A width of 0 still needs a real texture, hence the minimum of one pixel; the
    // second sprite then replaces the first with a rectangle of zero width.
    Engine::SpriteRenderer* Sprite(const char* name, Engine::Vector3 p, Engine::Transform* parent,
                                   int widthPx = 100) {
        auto* t = At(name, p, parent);
        auto* r = t->gameObject()->AddComponent<Engine::SpriteRenderer>();
        r->set_sprite(Engine::Sprite::Create(Engine::Texture::Create(std::max(widthPx, 1), 10), 100));
        if (widthPx == 0) r->set_sprite(Engine::Sprite::Create(Engine::Texture::Create(1, 1), {0, 0, 0, 1}));
        return r;
    }
};

TEST(Repeat01, KeepsTheDividendsSign) {
    // The result follows the sign of the input, as std::fmod does; a floor-based repeat would give
    // 0.75 here.
    EXPECT_FLOAT_EQ(Repeat01(-0.25f), -0.25f);
    EXPECT_FLOAT_EQ(Repeat01(1.25f), 0.25f);
    EXPECT_FLOAT_EQ(Repeat01(0.5f), 0.5f);
}

TEST_F(SpriteEffectsTest, HorizontalScrollWrapsAtTheFinishAndHoldsNegativeAtTheStart) {
    BackgroundHorizontalScroll* scroll;
    Engine::Transform *a, *b;
    {
        // The scroll's fields are filled in after AddComponent, yet its items are expected before
        // any frame runs, so its setup has to happen when this scope closes.
        Engine::App::BuildScope scope(app);
        auto* root = At("Clouds", {0, 0, 0});
        a = Sprite("A", {-2, 1, 0.5f}, root)->transform();
        b = Sprite("B", {3.5f, 2, 0}, root)->transform();
        scroll = Engine::GameObject::Create("Scroll")->AddComponent<BackgroundHorizontalScroll>();
        scroll->_startPosition = At("Start", {-4, 0, 0});
        scroll->_finishPosition = At("Finish", {4, 0, 0});
        scroll->_itemsRoot = root;
        scroll->_worldVelocity = 2;  // a quarter of the range a second
    }
    ASSERT_EQ(scroll->items().size(), 2u);
    // A's share of the range from -4 to 4: (-2 + 4) / 8 = 0.25.
    EXPECT_FLOAT_EQ(scroll->items()[0].Position, 0.25f);
    Frames(10, 0.05f);  // 0.5 s: +0.125
    // 0.25 + 0.125 = 0.375 of the range, so x = -4 + 8 x 0.375 = -1. Only x is driven; y and z
    // keep the values the item was placed with.
    EXPECT_NEAR(a->position().x, -1, 1e-4f);
    EXPECT_FLOAT_EQ(a->position().y, 1);
    EXPECT_FLOAT_EQ(a->position().z, 0.5f);
    // B started at 0.9375: it passes 1 in this frame and wraps to near the start at once.
    EXPECT_NEAR(b->position().x, -4 + 8 * 0.0625f, 1e-3f);

    scroll->_worldVelocity = -2;
    Frames(20, 0.05f);  // -0.25: A's position goes below 0, B's too
    // B goes from 0.0625 to 0.0625 - 0.25 = -0.1875. A negative position is kept as it is, not
    // wrapped round to 0.8125, and the transform stays at the start until the position is positive
    // again.
    EXPECT_LT(scroll->items()[1].Position, 0);
    EXPECT_FLOAT_EQ(b->position().x, -4);  // held at the start
}

// Records the scroll's calls in the shared trace, so their order against the scroll's own events
// can be compared. The trace pointer must be set before the scroll initializes its items, since
// both methods use it unchecked.
class Resetter : public Engine::Component, public IScrollReset {
public:
    TestSupport::Trace* trace = nullptr;
    void ScrollInit() override { (*trace)(name() + " init"); }
    void ScrollReset() override { (*trace)(name() + " reset"); }
};

TEST_F(SpriteEffectsTest, VerticalScrollWrapsOnlyPastOneAndResetsBeforeTheEvent) {
    BackgroundVerticalScroll* scroll;
    Engine::Transform *low, *top;
    {
        Engine::App::BuildScope scope(app);
        auto* root = At("Items", {0, 0, 0});
        low = At("Low", {0, 0, 0}, root);
        top = At("Top", {0, 9, 0}, root);
        top->gameObject()->AddComponent<Resetter>()->trace = &trace;
        top->gameObject()->SetActive(false);  // inactive children count too
        // Settings and subscriptions go in through the callback so that they are in place when the
        // items are initialized; handlers added later would miss the init events checked below.
        scroll = AddConfigured<BackgroundVerticalScroll>(Engine::GameObject::Create("Scroll"), [&](auto& s) {
            s._startPosition = At("Start", {0, 0, 0});
            s._finishPosition = At("Finish", {0, 10, 0});
            s._itemsRoot = root;
            s._velocityScale = 0.5f;
            s._worldVelocity = 4;  // 2 units a second: 0.2 of the range
            s.ItemInit.Subscribe([&](Engine::Transform* t) { trace(t->name() + " item init"); });
            s.ItemReset.Subscribe([&](Engine::Transform* t) { trace(t->name() + " item reset"); });
        });
    }
    EXPECT_EQ(trace.Joined(), "Low item init,Top init,Top item init");  // only Top has a reset
    trace.Clear();
    Frames(5, 0.1f);  // Top: 0.9 + 0.1 = 1.0 exactly: stays at the finish
    EXPECT_NEAR(scroll->items()[1].Position, 1, 1e-5f);
    EXPECT_NEAR(top->position().y, 10, 1e-4f);
    EXPECT_EQ(trace.Joined(), "");
    Frames(1, 0.1f);
    // Top moves on from 1.0 to 1.02, passes 1 and wraps to 0.02, which is y = 0.2. The component's
    // own reset runs before the event, so a subscriber sees an item that is already reset.
    EXPECT_EQ(trace.Joined(), "Top reset,Top item reset");
    EXPECT_NEAR(top->position().y, 0.2f, 1e-3f);
    // Low has had six frames: 0.6 s x 2 units a second = 1.2.
    EXPECT_NEAR(low->position().y, 1.2f, 1e-3f);

    scroll->Initialize();  // appends the children again
    EXPECT_EQ(scroll->items().size(), 4u);
}

TEST_F(SpriteEffectsTest, AnEmptyRangeOrAZeroWidthSpritePausesAndLogsOnce) {
    BackgroundHorizontalScroll* scroll;
    SpriteUVScroll* uv;
    Engine::Transform* item;
    {
        Engine::App::BuildScope scope(app);
        auto* root = At("Clouds", {0, 0, 0});
        item = Sprite("A", {1, 0, 0}, root)->transform();
        scroll = Engine::GameObject::Create("Scroll")->AddComponent<BackgroundHorizontalScroll>();
        scroll->_startPosition = At("Start", {2, 0, 0});
        // The two points differ in y only. The horizontal scroll measures along x, so its range is
        // 2 - 2 = 0 and dividing by it would spoil the positions.
        scroll->_finishPosition = At("Finish", {2, 5, 0});
        scroll->_itemsRoot = root;
        uv = Sprite("Flat", {0, 0, 0}, nullptr, 0)->gameObject()->AddComponent<SpriteUVScroll>();
    }
    Frames(5);
    EXPECT_FLOAT_EQ(item->position().x, 1);
    EXPECT_TRUE(std::isfinite(scroll->items()[0].Position));
    EXPECT_EQ(uv->texturePosition(), 0);
    // One error from each of the two components over five frames, so a paused effect does not fill
    // the log.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

TEST_F(SpriteEffectsTest, UVScrollAdvancesByVelocityOverWidthAndFeedsTheOffset) {
    SpriteUVScroll* uv;
    Engine::SpriteRenderer* renderer;
    {
        Engine::App::BuildScope scope(app);
        renderer = Sprite("Band", {0, 0, 0}, nullptr, 200);  // 2 units wide
        uv = renderer->gameObject()->AddComponent<SpriteUVScroll>();
    }
    Frames(1, 0.1f);
    // The default velocity over the width, times the frame time: 1 / 2 x 0.1 = 0.05. A full pass
    // therefore takes 2 s, or 20 of these frames.
    EXPECT_NEAR(uv->texturePosition(), 0.05f, 1e-6f);  // half the frame time
    Frames(19, 0.1f);
    EXPECT_NEAR(uv->texturePosition(), 0, 1e-4f);  // wrapped after 2 s
    Frames(3, 0.1f);
    EXPECT_NEAR(renderer->material()->GetVector("_UVOffset").x, 0.15f, 1e-4f);
}

TEST_F(SpriteEffectsTest, VignetteCoversTheCameraView) {
    Engine::SpriteRenderer* renderer;
    {
        Engine::App::BuildScope scope(app);
        auto* cam = Engine::GameObject::Create("Cam")->AddComponent<Engine::Camera>();
        cam->set_orthographicSize(5);
        cam->set_aspect(1.5f);
        renderer = Sprite("Vignette", {0, 0, 0}, nullptr);
        renderer->gameObject()->AddComponent<VignetingSprite>()->vignetingCamera = cam;
    }
    Frames(1);
    // The orthographic size is half the view height, so the view is 10 high and 10 x 1.5 = 15
    // wide. The sprite gets 0.1 more in both directions, which lets it reach past the edges.
    EXPECT_NEAR(renderer->size().x, 15.1f, 1e-4f);
    EXPECT_NEAR(renderer->size().y, 10.1f, 1e-4f);
}

TEST_F(SpriteEffectsTest, FurLeansAgainstTheBonesRecentMotion) {
    Tavo::Fx::Fur::TavoFur* fur;
    Engine::Transform* bone;
    {
        Engine::App::BuildScope scope(app);
        bone = At("Bone", {0, 0, 0});
        auto* body = Sprite("Body", {0, 0, 0}, nullptr);
        fur = body->gameObject()->AddComponent<Tavo::Fx::Fur::TavoFur>();
        fur->listenBone = bone;
    }
    // FixedUpdate is called directly so that the number of samples is exact. Ten samples of a
    // resting bone give a history without motion, and so no force.
    for (int i = 0; i < 10; ++i) fur->FixedUpdate();
    EXPECT_EQ(fur->lastForce(), (Engine::Vector4{0, 0, 0, 0}));
    bone->set_position({1, 0, 0});
    fur->FixedUpdate();
    EXPECT_EQ(fur->lastForce().x, -10);  // -10 x scale 10, clamped
    EXPECT_EQ(fur->GetComponent<Engine::SpriteRenderer>()->material()->GetVector("_ForceGlobal").x, -10);

    // With a negative count no past positions are kept, so there is nothing to measure motion
    // against and the force falls back to 0. Two updates must still log only one error.
    fur->framesCount = -3;
    fur->FixedUpdate();
    fur->FixedUpdate();
    EXPECT_EQ(fur->lastForce().x, 0);  // nothing kept
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(SpriteEffectsTest, FurTestColorsLogsTheFirstAndTheMiddleAlphas) {
    auto* go = Engine::GameObject::Create("Fur");
    auto* fur = go->AddComponent<Tavo::Fx::Fur::TavoFur>();
    fur->TestColors();  // no mesh: nothing
    auto mesh = std::make_shared<Engine::Mesh>();
    go->AddComponent<Engine::MeshFilter>()->set_sharedMesh(mesh);
    fur->TestColors();  // no vertex colors: nothing
    EXPECT_FALSE(log.Contains("alphas"));

    for (int i = 0; i < 5; ++i) mesh->colors.push_back({1, 1, 1, float(i) / 4});
    fur->TestColors();
    EXPECT_TRUE(log.Contains("[TavoFur] Fur first alphas: 0 0.25 0.5 0.75 1"));
    EXPECT_TRUE(log.Contains("[TavoFur] Fur middle alphas: 0.5 0.75 1"));  // from index 2 to the end

    // With 300 colors both lines are cut to 100 alphas. Since they are all 0.5, counting that text
    // counts the alphas. The log is cleared first because the loop expects every entry to be such
    // a line.
    mesh->colors.assign(300, {1, 1, 1, 0.5f});
    log.Clear();
    fur->TestColors();
    for (auto& e : log.Entries()) {
        size_t count = 0;
        for (size_t p = 0; (p = e.text.find("0.5", p)) != std::string::npos; p += 3) ++count;
        EXPECT_EQ(count, 100u) << "at most 100 alphas a line";
    }
}

TEST_F(SpriteEffectsTest, GrassPacksHeightIntoBlueOnlyWithBothProperties) {
    Engine::SpriteRenderer *banded, *plain;
    GrassSpritesPackH* pack;
    {
        Engine::App::BuildScope scope(app);
        auto* root = At("Grass", {0, 0, 0});
        pack = root->gameObject()->AddComponent<GrassSpritesPackH>();
        banded = Sprite("Blade", {0, 3, 0}, root);
        auto m = Engine::Material::Create("Sprites/Default");
        m->SetFloat("_HeightMin", 1);
        m->SetFloat("_HeightMax", 2);
        banded->set_sharedMaterial(m);
        plain = Sprite("Plain", {0, 3, 0}, root);
        banded->set_color({0.1f, 0.2f, 0.3f, 0.4f});
    }
    pack->Apply();
    // (3 - 1) / (2 - 1) = 2 goes into blue, while red, green and alpha keep the color set above.
    // The plain sprite stands at the same height but its material lacks the two properties, so it
    // stays white.
    EXPECT_EQ(banded->color(), (Engine::Color{0.1f, 0.2f, 2, 0.4f}));  // not clamped
    EXPECT_EQ(plain->color(), Engine::Color::white());
}

TEST_F(SpriteEffectsTest, FeedersAndTheRenderersGroup) {
    Engine::SpriteRenderer* sprite;
    Tavo::Fx::Common::Sources::RenderersGroup* group;
    auto shared = Engine::Material::Create("Sprites/Default");
    {
        Engine::App::BuildScope scope(app);
        sprite = Sprite("Fed", {1, 2, 3}, nullptr);
        sprite->gameObject()->AddComponent<TavoSpriteMaterialCenter>();
        sprite->gameObject()->AddComponent<TavoSpriteMaterialTextureTransform>();
        auto* color = sprite->gameObject()->AddComponent<TavoMaterialsColor>();
        color->_color = {1, 0, 0, 1};
        color->_materials = {shared};
        auto* bad = sprite->gameObject()->AddComponent<TavoSpriteAdditionalJpgTexture>();
        // Three bytes that form no image: the component has to report them without keeping the
        // other feeders on the same object from working.
        bad->_jpgTexture = {1, 2, 3};
        auto* groupRoot = At("Group", {0, 0, 0});
        Sprite("Child", {0, 0, 0}, groupRoot);
        group = groupRoot->gameObject()->AddComponent<Tavo::Fx::Common::Sources::RenderersGroup>();
    }
    Frames(1);
    EXPECT_EQ(sprite->material()->GetVector("_Center"), (Engine::Vector4{1, 2, 3, 0}));
    // The matrix takes world positions into the sprite's own space, so the sprite's position lands
    // on the origin.
    EXPECT_EQ(
        sprite->material()->GetMatrix(Engine::PropertyId("_TextureTransform")).MultiplyPoint3x4({1, 2, 3}),
        (Engine::Vector3{0, 0, 0}));
    // The color is written to the listed material itself, so everything that shares this material
    // sees it.
    EXPECT_EQ(shared->GetColor("_Color"), (Engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(log.Contains("does not decode"));

    // The child was added before the group component. Its renderer must follow the group's enabled
    // state both ways.
    auto* child = group->transform()->children()[0]->gameObject()->GetComponent<Engine::SpriteRenderer>();
    group->set_enabled(false);
    EXPECT_FALSE(child->enabled());
    group->set_enabled(true);
    EXPECT_TRUE(child->enabled());
}

}  // namespace
