// Tweens and animator curves on the render and interface components.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {
class ComponentAnimationTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(ComponentAnimationTest, FadeColourAndAnchoredMovesReachTheComponents) {
    // The sprite, label and group each live on their own object; the rect and image share the
    // panel. Destroying the panel later therefore ends only the tweens of those two.
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    auto* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<UI::RectTransform>();
    auto* image = panel->AddComponent<UI::Image>();
    auto* label = GameObject::Create("Label")->AddComponent<UI::Text>();
    auto* group = GameObject::Create("Group")->AddComponent<UI::CanvasGroup>();
    // A nonzero y lets the test notice if the move along x disturbs it.
    rect->set_anchoredPosition({10, 20});

    Tweens::Fade(sprite, 0.0f, 1)->SetEase(Ease::Linear);
    Tweens::ToColor(image, Color(1, 0, 0, 1), 1)->SetEase(Ease::Linear);
    Tweens::Fade(label, 0.5f, 1)->SetEase(Ease::Linear);
    Tweens::Fade(group, 0.0f, 1)->SetEase(Ease::Linear);
    Tweens::AnchorPosX(rect, 30, 1)->SetEase(Ease::Linear);
    app.RunFrame(0.5f);
    // All the tweens last 1 second and are linear, so this is the midpoint: green goes from 1 to
    // 0, the label's alpha from 1 to 0.5 giving 0.75, and x from 10 to 30 giving 20.
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color().g, 0.5f, 1e-4f);
    EXPECT_NEAR(label->color().a, 0.75f, 1e-4f);
    EXPECT_NEAR(label->color().r, 1.0f, 1e-4f);  // a fade leaves the colour alone
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().x, 20, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, 20, 1e-3f);

    // This second tween joins the unfinished AnchorPosX on the same rect, so the panel goes away
    // with several tweens still running on it.
    Tweens::AnchorPos(rect, {0, 0}, 1);
    Destroy(panel);  // the tweens of a destroyed component are killed, not stepped on freed memory
    // The survivors need only 0.5 second more; reaching zero shows that killing the panel's tweens
    // did not stop the others.
    app.RunFrames(3, 0.5f);
    EXPECT_NEAR(sprite->color().a, 0.0f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-4f);
}

// One clip drives a sprite's colour, an image's alpha channel under a child path, a canvas
// group's alpha and a rect's anchored position; a property on an object without the component
// is reported.
TEST_F(ComponentAnimationTest, ClipCurvesDriveColourAlphaAndAnchoredPosition) {
    // Curves without a path address the object that carries the animator, and a path names a child
    // below it. Each key is a time and a value. The clip lasts 1 second, so normalized time and
    // key time are the same number.
    const char* kController = R"({
      "name": "Panel",
      "clips": {"show": {"length": 1, "curves": [
        {"property": "color.r", "keys": [[0, 1], [1, 0]]},
        {"path": "Icon", "property": "color.a", "keys": [[0, 0], [1, 1]]},
        {"property": "alpha", "keys": [[0, 0], [1, 1]]},
        {"path": "Icon", "property": "anchoredPosition.y", "keys": [[0, -100], [1, 0]]},
        {"path": "Plain", "property": "alpha", "keys": [[0, 0], [1, 1]]}
      ]}},
      "layers": [{"name": "Base Layer", "default": "Show", "states": [{"name": "Show", "clip": "show"}]}]
    })";
    auto* root = GameObject::Create("Root");
    auto* sprite = root->AddComponent<SpriteRenderer>();
    auto* group = root->AddComponent<UI::CanvasGroup>();
    auto* icon = GameObject::Create("Icon", root->transform());
    auto* rect = icon->AddComponent<UI::RectTransform>();
    auto* image = icon->AddComponent<UI::Image>();
    // This child exists but has no component with an alpha, so its curve finds the object and then
    // nothing to drive.
    GameObject::Create("Plain", root->transform());
    auto* animator = root->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(nlohmann::json::parse(kController)));

    app.RunFrame(0.25f);
    app.RunFrame(0.25f);
    // The time is read back from the animator instead of being assumed from the two frames, so the
    // checks hold however much of the first frame the state consumed. At t = 0.25, for example,
    // red would be 0.75 and y would be -75.
    const float t = float(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    // At time 0 the expected red equals the untouched default, so the clip must have advanced for
    // the comparison to mean anything.
    EXPECT_GT(t, 0.0f);
    EXPECT_NEAR(sprite->color().r, 1 - t, 1e-4f);
    // Only red has a curve; the other channels keep their values.
    EXPECT_NEAR(sprite->color().g, 1, 1e-4f);
    EXPECT_NEAR(image->color().a, t, 1e-4f);
    EXPECT_NEAR(group->alpha(), t, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, -100 * (1 - t), 1e-3f);
    EXPECT_TRUE(log.Contains("'Plain' has nothing for property 'alpha'"));
    // The name alpha is known and only its component is absent, so it must not be reported as an
    // unknown property.
    EXPECT_FALSE(log.Contains("unknown animated property"));
}
