/*
 * Checks components that keep UI objects in step with others: particles with canvas group alpha,
 * rect sizes with an origin rect, and an image's material or a set of 2D colliders with the
 * enabled state. It also covers a promise that completes on a trigger contact, and helpers for
 * world bounds and alpha. The particle and size followers do their work during a frame, so those
 * tests change the input, run a frame and then look, whereas enabling or disabling a component
 * acts at once.
 */
#include <gtest/gtest.h>

#include "core/components/UiFollowers.h"
#include "core/extensions/RenderExtensions.h"
#include "core/extensions/TransformExtension.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core;
using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {
class UiFollowersTest : public TestSupport::AppTest {
protected:
    UiFollowersTest() {
        Engine::Screen::SetResolution(1920, 1080);
        auto* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        // Half the view height is 5.4 units, so 1080 pixels cover 10.8 units, or 100 pixels per
        // unit.
        cam->AddComponent<Engine::Camera>()->set_orthographicSize(5.4f);
        canvas = GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
    }
    // The resolution is global and outlives the fixture, so it is put back for the tests that
    // follow.
    ~UiFollowersTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // With both anchors at one point, size is the rect's real size. With anchors apart it is added
    // to the span between them: -100 by 20, stretched across a parent 300 wide, gives 200 by 20.
    RectTransform* AddRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 size,
                           Engine::Vector2 anchorMin = {0.5f, 0.5f},
                           Engine::Vector2 anchorMax = {0.5f, 0.5f}) {
        auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, size);
        return rt;
    }
    Engine::UI::Canvas* canvas;
};
}  // namespace

TEST_F(UiFollowersTest, ParticlesCutOffAtTheGroupAlpha) {
    auto* groupObject = AddRect("group", canvas->transform(), {100, 100})->gameObject();
    auto* group = groupObject->AddComponent<Engine::UI::CanvasGroup>();
    auto* holder = GameObject::Create("fx", groupObject->transform());
    auto* ps = holder->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    holder->AddComponent<ParticlesTriggerByCanvas>();
    // The cut-off is strict: 0.5 already stops the particles and 0.51 plays them. The cases
    // alternate, so each one has to change the state left by the one before.
    struct Case {
        float alpha;
        bool playing;
    } cases[] = {{1.0f, true}, {0.5f, false}, {0.51f, true}, {0.0f, false}};
    for (auto c : cases) {
        group->set_alpha(c.alpha);
        app.RunFrame(0.02f);
        EXPECT_EQ(ps->isEmitting(), c.playing) << c.alpha;
        if (!c.playing) {
            EXPECT_EQ(ps->particleCount(), 0) << "stopped with clear";
        }
    }
    canvas->set_enabled(false);
    // Alpha returns to full, so the disabled canvas is the only thing left that can keep the
    // particles off.
    group->set_alpha(1);
    app.RunFrame(0.02f);
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(UiFollowersTest, BlendModeFadesTheMaterialAndIgnoresTheCutOff) {
    auto* outer = AddRect("outer", canvas->transform(), {100, 100})->gameObject();
    outer->AddComponent<Engine::UI::CanvasGroup>()->set_alpha(0.5f);
    auto* inner = AddRect("inner", outer->transform(), {50, 50})->gameObject();
    inner->AddComponent<Engine::UI::CanvasGroup>()->set_alpha(0.4f);
    auto* ps = inner->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->material()->SetColor("_Color", {1, 0.5f, 0.25f, 1});
    {
        // Inside the scope the new component is not enabled yet, so the blend flag is set before
        // it first acts.
        Engine::App::BuildScope scope(app);
        inner->AddComponent<ParticlesTriggerByCanvas>()->_blendMaterial = true;
    }
    app.RunFrame(0.02f);
    EXPECT_TRUE(ps->isEmitting());
    // The nested groups multiply to 0.5 * 0.4 = 0.2. That is below the cut-off of the other mode,
    // yet the system keeps emitting and only the alpha of the material's colour changes.
    Engine::Color c = ps->material()->GetColor("_Color");
    EXPECT_FLOAT_EQ(c.a, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    // Blending ignores the alpha cut-off but not the canvas: switching that off still stops the
    // particles.
    canvas->set_enabled(false);
    app.RunFrame(0.02f);
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(UiFollowersTest, DisablingTurnsParticlesOffAndNoSystemMeansNothing) {
    auto* holder = AddRect("fx", canvas->transform(), {10, 10})->gameObject();
    auto* ps = holder->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    auto* follower = holder->AddComponent<ParticlesTriggerByCanvas>();
    app.RunFrame(0.02f);
    EXPECT_TRUE(ps->isEmitting());
    // Checked without a frame in between, so the stop has to come from the disable itself.
    follower->set_enabled(false);
    EXPECT_FALSE(ps->isEmitting());
    // There is no particle system on this object. The check is that the next frame passes without
    // failing.
    GameObject::Create("empty", canvas->transform())->AddComponent<ParticlesTriggerByCanvas>();
    app.RunFrame(0.02f);
}

TEST_F(UiFollowersTest, RectSizesAreCopiedAxisByAxis) {
    auto* origin = AddRect("origin", canvas->transform(), {300, 120});
    auto* both = AddRect("both", canvas->transform(), {10, 10});
    auto* widthOnly = AddRect("width", canvas->transform(), {10, 10});
    // Stretched horizontally: the size comes out right with the current anchors.
    auto* stretched = AddRect("stretched", origin, {-100, 20}, {0, 0.5f}, {1, 0.5f});
    auto* copyAll = origin->gameObject()->AddComponent<RectTransformDuplicate>();
    copyAll->_origin = origin;
    // The null entry has to be skipped rather than end the loop, or the stretched rect after it
    // would keep its old size.
    copyAll->_duplicates = {both, nullptr, stretched};
    auto* copyWidth = origin->gameObject()->AddComponent<RectTransformDuplicate>();
    copyWidth->_origin = origin;
    copyWidth->_duplicates = {widthOnly};
    copyWidth->_applyHeight = false;
    app.RunFrame(0.02f);
    EXPECT_EQ(both->rect().size(), Engine::Vector2(300, 120));
    EXPECT_EQ(widthOnly->rect().size(), Engine::Vector2(300, 10));
    // The parent's width already supplies 300 through the anchors, so the size delta has to go
    // from -100 to 0. Writing 300 there would give a width of 600.
    EXPECT_EQ(stretched->rect().size(), Engine::Vector2(300, 120));
    // Missing origin: nothing happens.
    copyAll->_origin = nullptr;
    // A size unlike the origin's, so that a copy made by mistake would show.
    both->set_sizeDelta({5, 5});
    copyAll->Apply();
    EXPECT_EQ(both->rect().size(), Engine::Vector2(5, 5));
}

TEST_F(UiFollowersTest, ImageMaterialSwappedWhileEnabled) {
    auto* g = AddRect("image", canvas->transform(), {10, 10})->gameObject();
    auto* image = g->AddComponent<Engine::UI::Image>();
    // Two separate copies, because the checks below compare which material object the image holds,
    // not what is in it.
    auto original = std::make_shared<Engine::Material>(*Engine::Material::DefaultSprite());
    auto glow = std::make_shared<Engine::Material>(*Engine::Material::DefaultSprite());
    image->set_material(original);
    ImageMaterialReplaceTrigger* swap;
    {
        Engine::App::BuildScope scope(app);
        swap = g->AddComponent<ImageMaterialReplaceTrigger>();
        // Set before the scope closes, since the swap happens on enable and is checked without a
        // frame having run.
        swap->_replace = glow;
    }
    EXPECT_EQ(image->material(), glow);
    swap->set_enabled(false);
    EXPECT_EQ(image->material(), original);
}

TEST_F(UiFollowersTest, WorldBoundsAndGraphicAlpha) {
    auto* rt = AddRect("r", canvas->transform(), {200, 100});
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Engine::Bounds b = TransformExtension::GetWorldBounds(rt);
    // Corners 0 and 2 lie on a diagonal. For this unrotated rect they are the lowest and the
    // highest point, and so the bounds.
    EXPECT_EQ(b.min(), corners[0]);
    EXPECT_EQ(b.max(), corners[2]);
    auto* image = rt->gameObject()->AddComponent<Engine::UI::Image>();
    image->set_color({0.1f, 0.2f, 0.3f, 1});
    GraphicsExtension::SetAlpha(image, 0.25f);
    EXPECT_EQ(image->color(), Engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

namespace {
class TriggerWaitTest : public TestSupport::AppTest {
protected:
    // The boxes are one unit wide and centred on x, so two of them overlap when their centres are
    // less than 1 apart: 5 is clear of a box at 0, while 0.2 touches it.
    GameObject* Box(const char* name, float x, bool trigger) {
        auto* g = GameObject::Create(name);
        g->transform()->set_position({x, 0, 0});
        auto* box = g->AddComponent<Engine::BoxCollider2D>();
        box->set_size({1, 1});
        box->set_isTrigger(trigger);
        return g;
    }
};
}  // namespace

TEST_F(TriggerWaitTest, OnlyTheLatestWaitCompletesAtTheNextContact) {
    auto* sensor = Box("sensor", 0, true);
    auto* proxy = sensor->AddComponent<TriggerWaitProxy>();
    auto* ball = Box("ball", 5, false);
    app.RunFrame(0.02f);
    auto first = proxy->WaitTriggerAsync();
    // The proxy keeps one pending wait, and this call replaces the first. The contact below
    // completes only the second, so code awaiting the first promise would not resume there.
    auto second = proxy->WaitTriggerAsync();
    app.RunFrame(0.02f);
    EXPECT_FALSE(second.IsCompleted());
    ball->transform()->set_position({0.2f, 0, 0});
    app.RunFrame(0.02f);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(first.IsCompleted());
    // A contact with nothing pending is ignored; the next wait needs a new contact.
    ball->transform()->set_position({5, 0, 0});
    // This frame lets the old contact end, so that moving the ball back counts as a new one.
    app.RunFrame(0.02f);
    auto third = proxy->WaitTriggerAsync();
    app.RunFrame(0.02f);
    EXPECT_FALSE(third.IsCompleted());
    ball->transform()->set_position({0, 0, 0});
    app.RunFrame(0.02f);
    EXPECT_TRUE(third.IsCompleted());
}

TEST_F(TriggerWaitTest, Collider2DGroupFollowsTheEnabledState) {
    auto* root = Box("root", 0, false);
    auto* child = Box("child", 3, true);
    child->transform()->SetParent(root->transform());
    // The group reaches the collider on its own object and the one on the child, whether solid
    // like the root's or a trigger like the child's.
    auto* group = root->AddComponent<Collider2DGroup>();
    group->set_enabled(false);
    EXPECT_FALSE(root->GetComponent<Engine::Collider2D>()->enabled());
    EXPECT_FALSE(child->GetComponent<Engine::Collider2D>()->enabled());
    group->set_enabled(true);
    EXPECT_TRUE(child->GetComponent<Engine::Collider2D>()->enabled());
}
