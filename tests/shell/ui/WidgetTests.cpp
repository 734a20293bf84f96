/*
 * Exercises the shell's widgets and small UI helpers on real engine objects: progress button,
 * pulsation, button group, slide toggle, month activator, offset tweens and the sprite-to-mesh
 * converter. Widgets are built and wired inside a BuildScope, then driven by direct calls or by
 * taps. Time moves only when a test steps frames, so tweens can be read at chosen moments, such as
 * the peak of a punch or the middle of a slide. Rules that need no scene, like the month ranges,
 * are checked without the fixture.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "components/help/HelpHandController.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "shell/ui/animations/Pulsation.h"
#include "shell/ui/buttons/ButtonsGroup.h"
#include "shell/ui/buttons/ProgressButton.h"
#include "shell/ui/extensions/SpriteMeshConverter.h"
#include "shell/ui/extensions/UiExtensions.h"
#include "shell/ui/toggles/SlideToggle.h"
#include "shell/ui/tools/MonthActivator.h"
#include "shell/utils/UiBuild.h"
#include "tests/shell/support/ShellTestSupport.h"

using namespace Pigmo::UI::Buttons;
using Pigmo::Animations::Pulsation;
using Pigmo::Minigames::Components::HelpHandController;
using namespace Pigmo::Utils::UiBuild;

namespace {

constexpr float kStep = 0.05f;  // stepped clock: 20 frames a second

class WidgetTest : public ShellTestSupport::UiTest {
protected:
    // Rounds to the nearest frame, because a quotient such as 0.15 / 0.05 can land just under 3 in
    // floats and plain truncation would lose a frame.
    void Step(float seconds) { Frames(int(std::lround(seconds / kStep)), kStep); }
};

// Plain pointers to the parts of one built button. The scene's objects own them, so they are valid
// only while those objects live.
struct ProgressFixture {
    ProgressButton* progress;
    Engine::UI::Image* fill;
    Pulsation* pulsation;
    Engine::GameObject* particles;
    HelpHandController* hand;
};

class ProgressButtonTest : public WidgetTest {
protected:
    // Builds a progress button with its parts wired by hand. With no steps given, a test drives it
    // through SetProgress; SetStepProgress needs entries here.
    ProgressFixture Build(std::vector<ProgressStep> steps = {}) {
        // The scope lasts until the function returns, so the fields are set while it is still
        // open. The first test relies on the button having locked itself and hidden the particles
        // by then, without a frame being run.
        Engine::App::BuildScope scope(app);
        ProgressFixture f;
        auto* image =
            AddImage("Progress", canvas->transform(), {700, -380}, {220, 220}, Engine::Color::white());
        auto* go = image->gameObject();
        go->AddComponent<Engine::UI::Button>();
        f.pulsation = go->AddComponent<Pulsation>();
        f.pulsation->target = go->transform();
        f.fill = AddImage("Fill", go->transform(), {0, 0}, {200, 200}, Engine::Color(1, 0.8f, 0.2f, 1));
        f.fill->set_type(Engine::UI::ImageType::Filled);
        f.particles = Engine::GameObject::Create("Particles", go->transform());
        f.hand = Engine::GameObject::Create("Hand")->AddComponent<HelpHandController>();
        f.progress = go->AddComponent<ProgressButton>();
        f.progress->_fillImage = f.fill;
        f.progress->_particleEffect = f.particles;
        f.progress->_helpHandController = f.hand;
        f.progress->_winSoundAudioConfig = std::make_shared<Tavo::Audio::AudioConfig>();
        f.progress->_progressSteps = std::move(steps);
        return f;
    }
};

TEST_F(ProgressButtonTest, StartsLockedWithAnEmptyFillAndHiddenParticles) {
    auto f = Build();
    EXPECT_FALSE(f.progress->button()->interactable());
    EXPECT_EQ(f.fill->fillAmount(), 0);
    EXPECT_FALSE(f.particles->activeSelf());
    int clicks = 0;
    f.progress->onClick.AddListener([&] { ++clicks; });
    // The button starts locked, so it has to be enabled before a tap can count as a click.
    f.progress->EnableButton();
    Tap(f.progress->button());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ProgressButtonTest, FillTweensToTheClampedProgressInHalfASecond) {
    auto f = Build();
    Frames(1, kStep);
    // The raw value is kept as given, while the fill aims at 1. The two are therefore checked
    // separately.
    f.progress->SetProgress(1.5f);
    EXPECT_EQ(f.progress->GetProgress(), 1.5f);
    // Five frames, half of the tween. The bounds are wide so that they hold for an eased curve
    // too.
    Step(0.25f);
    float midway = f.fill->fillAmount();
    EXPECT_GT(midway, 0.1f);
    EXPECT_LT(midway, 0.95f);
    // Brings the total to 0.55 s, one frame past the end of the tween.
    Step(0.3f);
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 1);

    f.progress->SetProgress(1.5f);  // same value: nothing starts
    // Moves the fill by hand as a marker: had the repeated value started a tween, the fill would
    // be pulled back to 1.
    f.fill->set_fillAmount(0.7f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 0.7f);
    // The comparison uses the raw values, so 1 differs from 1.5 although both fill the image
    // completely.
    f.progress->SetProgress(1);  // a different value tweens again, up to 1
    Step(0.6f);
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 1);

    // A new progress midway kills the running tween where it stands and goes from there.
    f.progress->SetProgress(0);
    Step(0.2f);
    float stood = f.fill->fillAmount();
    f.progress->SetProgress(0.5f);
    Frames(1, kStep);
    // One frame is a tenth of the new tween, so the fill must still be close to where the old one
    // left it. Restarting from either end of the range would show as a jump.
    EXPECT_LT(std::abs(f.fill->fillAmount() - stood), 0.2f);
    Step(0.55f);
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 0.5f);
}

TEST_F(ProgressButtonTest, StepsAddTheirWeightedProgress) {
    // Each step is a weight and its own progress. Step 0 at 1 gives 0.5 x 1 = 0.5; step 1 at 0.5
    // adds 0.5 x 0.5 = 0.25, making 0.75.
    auto f = Build({{0.5f, 0}, {0.5f, 0}});
    f.progress->SetStepProgress(0, 1);
    EXPECT_FLOAT_EQ(f.progress->GetProgress(), 0.5f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(f.fill->fillAmount(), 0.5f);
    f.progress->SetStepProgress(1, 0.5f);
    EXPECT_FLOAT_EQ(f.progress->GetProgress(), 0.75f);
    f.progress->SetStepProgress(5, 1);  // no such step: logged, nothing changes
    EXPECT_FLOAT_EQ(f.progress->GetProgress(), 0.75f);
    EXPECT_TRUE(log.Contains("no progress step 5 of 2"));
}

TEST_F(ProgressButtonTest, EnablingCelebratesOnceAndDisablingStopsThePulse) {
    auto f = Build();
    Frames(1, kStep);
    f.progress->EnableButton();
    f.progress->EnableButton();
    EXPECT_TRUE(f.progress->button()->interactable());
    // The second EnableButton finds the button already enabled, so the win sound is not repeated.
    EXPECT_EQ(audio->played.size(), 1u);
    EXPECT_TRUE(f.particles->activeSelf());
    EXPECT_TRUE(f.pulsation->IsPulsing());
    EXPECT_EQ(f.hand->OnceCount(), 2);
    // The hand is sent to the button's own position.
    EXPECT_EQ(f.hand->Position1(), f.progress->transform()->position());

    f.progress->DisableButton();
    EXPECT_FALSE(f.progress->button()->interactable());
    EXPECT_FALSE(f.pulsation->IsPulsing());
    // Disabling arms the celebration again, so this enable plays the sound a second time.
    f.progress->EnableButton();
    EXPECT_EQ(audio->played.size(), 2u);
    f.progress->SetProgress(0.8f);
    // A reset clears the progress and also locks the button and ends its pulse, as DisableButton
    // does.
    f.progress->ResetProgress();
    EXPECT_EQ(f.progress->GetProgress(), 0);
    EXPECT_FALSE(f.progress->button()->interactable());
    EXPECT_FALSE(f.pulsation->IsPulsing());
    EXPECT_TRUE(f.particles->activeSelf());  // the particles are left as they are
}

// One cycle is two punches of 0.3 s followed by a 2 s rest, 2.6 s in all. Peaks therefore fall at
// 0.15 s and 0.45 s, and the next cycle's first peak at 2.75 s, which is where the steps below add
// up to.
TEST_F(WidgetTest, PulsationPunchesThenRestsAndPauseRestoresTheScale) {
    Pulsation* pulse;
    {
        Engine::App::BuildScope scope(app);
        auto* go = Engine::GameObject::Create("Pulse");
        pulse = go->AddComponent<Pulsation>();
        pulse->target = go->transform();
    }
    auto* t = pulse->transform();
    pulse->Pause();  // nothing was animated: nothing happens
    EXPECT_EQ(t->localScale(), (Engine::Vector3{1, 1, 1}));

    pulse->Animate();
    Step(0.15f);  // the peak of the first punch
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.02f);
    Step(0.15f);
    EXPECT_NEAR(t->localScale().x, 1, 0.02f);
    Step(0.15f);  // the second punch
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.02f);
    Step(0.15f + 1.0f);  // resting
    EXPECT_NEAR(t->localScale().x, 1, 1e-4f);
    Step(1.0f + 0.15f);  // the next cycle after the 2 s rest
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.02f);

    // A second Animate mid-punch restarts from the original scale; Pause puts it back.
    pulse->Animate();
    Step(0.05f);
    pulse->Pause();
    EXPECT_EQ(t->localScale(), (Engine::Vector3{1, 1, 1}));
    // A loop that outlived Pause would be at 3.05 s now, which is 0.45 s into its second cycle and
    // at a peak, so the scale would read about 1.2 rather than 1.
    Step(3);
    EXPECT_EQ(t->localScale(), (Engine::Vector3{1, 1, 1}));
}

TEST_F(WidgetTest, ButtonsGroupKeepsOneActiveMember) {
    ButtonsGroup* group;
    std::vector<ButtonsGroupExtension*> members;
    {
        Engine::App::BuildScope scope(app);
        group = Engine::GameObject::Create("Tabs")->AddComponent<ButtonsGroup>();
        for (int i = 0; i < 3; ++i) {
            // Tabs 200 wide at x = -300, 0 and 300 leave gaps between them, so a tap at one centre
            // cannot hit a neighbour.
            auto* tab = AddImage("Tab" + std::to_string(i), canvas->transform(), {-300.0f + 300 * i, -200},
                                 {200, 120}, Engine::Color::white());
            tab->gameObject()->AddComponent<Engine::UI::Button>();
            auto* member = tab->gameObject()->AddComponent<ButtonsGroupExtension>();
            member->activeView = Engine::GameObject::Create("Active", tab->transform());
            member->inactiveView = Engine::GameObject::Create("Inactive", tab->transform());
            member->_buttonsGroup = group;
            // The first tab is shown as active here and also named as the group's active button
            // below. The two must agree, or the first switch would start from a wrong state.
            member->SetState(i == 0);
            members.push_back(member);
        }
        group->_activeButton = members[0];
    }
    int memberClicks = 0;
    // Listens on a member itself, to show that a tap is handled by the group without this event
    // being raised.
    members[2]->onClick.Subscribe([&] { ++memberClicks; });
    // Reads the three flags afresh at each call, so every comparison covers the whole group and
    // not just the tapped tab.
    auto states = [&] {
        return std::vector<bool>({members[0]->IsActive(), members[1]->IsActive(), members[2]->IsActive()});
    };
    Tap(members[2]);
    EXPECT_EQ(group->ActiveButton(), members[2]);
    EXPECT_EQ(states(), std::vector<bool>({false, false, true}));
    Tap(members[2]);  // the active one again: stays active
    EXPECT_EQ(states(), std::vector<bool>({false, false, true}));
    Tap(members[1]);
    EXPECT_EQ(states(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(memberClicks, 0);  // members do not raise their own click
}

// Follows a tap through the animated path and SetValue through the immediate one. The knob travels
// between the On and Off markers, from x = -90 to 90.
TEST_F(WidgetTest, SlideToggleSlidesLockedForHalfASecondAndSetValuePlacesAtOnce) {
    Pigmo::UI::Toggles::SlideToggle* slide;
    Engine::UI::Toggle* toggle;
    {
        Engine::App::BuildScope scope(app);
        auto* back = AddImage("Switch", canvas->transform(), {0, 0}, {300, 120}, Engine::Color::white());
        toggle = back->gameObject()->AddComponent<Engine::UI::Toggle>();
        slide = back->gameObject()->AddComponent<Pigmo::UI::Toggles::SlideToggle>();
        slide->_background = back;
        slide->_handler = dynamic_cast<Engine::UI::RectTransform*>(
            AddImage("Knob", back->transform(), {-90, 0}, {100, 100}, Engine::Color::white())->transform());
        slide->_onPosition = AddRect("On", back->transform(), {90, 0}, {10, 10});
        slide->_offPosition = AddRect("Off", back->transform(), {-90, 0}, {10, 10});
    }
    slide->Initialize();
    std::vector<bool> changes;
    slide->OnValueChanged = [&](bool v) { changes.push_back(v); };
    Frames(1, kStep);

    Tap(toggle);
    EXPECT_EQ(changes, std::vector<bool>{true});  // raised at the start of the slide
    // The toggle refuses input during the slide, so a second tap cannot reverse it halfway.
    EXPECT_FALSE(toggle->interactable());
    Step(0.25f);
    float x = slide->_handler->localPosition().x;
    EXPECT_GT(x, -90);
    EXPECT_LT(x, 90);
    // Together with the earlier 0.25 s this passes the half second, so the knob has arrived and
    // the lock is gone.
    Step(0.35f);
    EXPECT_NEAR(slide->_handler->localPosition().x, 90, 0.01f);
    EXPECT_EQ(slide->_background->color(), (Engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(toggle->interactable());

    // Position and colour are checked with no frame stepped in between, which proves that no tween
    // is involved.
    slide->SetValue(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_NEAR(slide->_handler->localPosition().x, -90, 0.01f);
    EXPECT_EQ(slide->_background->color(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(changes, std::vector<bool>{true});  // not a change by the user
}

// Both ends of a range are included. When from is greater than to the range runs over the new
// year, so 11 to 2 covers 11, 12, 1 and 2. Equal ends mean the whole year, not one month: 6 to 6
// is active in all twelve.
TEST(MonthActivator, RangesAndWrapsOverTheYearEnd) {
    using Pigmo::Tools::MonthActivator;
    struct Case {
        int from, to;
        std::vector<int> activeMonths;
    };
    for (const Case& c : {Case{11, 2, {1, 2, 11, 12}}, Case{3, 5, {3, 4, 5}},
                          Case{6, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
        std::vector<int> active;
        for (int m = 1; m <= 12; ++m)
            if (MonthActivator::IsActiveIn(c.from, c.to, m)) active.push_back(m);
        EXPECT_EQ(active, c.activeMonths) << c.from << " to " << c.to;
    }
}

TEST_F(WidgetTest, MonthActivatorShowsTheObjectsOfTheCurrentMonth) {
    // Pins the date to December, which lies inside 11 to 2 and outside 3 to 5. The clock is a
    // static setting, so it is put back below before anything is checked.
    Engine::Platform::SetClockForTests([] { return Engine::LocalDateTime{2026, 12, 24, 10, 0, 0, 0}; });
    Engine::GameObject *snow, *flowers;
    {
        Engine::App::BuildScope scope(app);
        snow = Engine::GameObject::Create("Snow");
        flowers = Engine::GameObject::Create("Flowers");
        auto* activator = Engine::GameObject::Create("Season")->AddComponent<Pigmo::Tools::MonthActivator>();
        activator->_monthTargets = {{11, 2, snow}, {3, 5, flowers}};
    }
    // The activator has already made its choice when the build scope closes, so the real clock can
    // return now.
    Engine::Platform::SetClockForTests({});
    EXPECT_TRUE(snow->activeSelf());
    EXPECT_FALSE(flowers->activeSelf());
}

TEST_F(WidgetTest, OffsetTweensSnapAndDieWithTheirRect) {
    Engine::UI::RectTransform* rect;
    {
        Engine::App::BuildScope scope(app);
        rect = AddRect("Focus", canvas->transform(), {0, 0}, {100, 100});
    }
    Frames(1, kStep);
    // The last argument turns on snapping to whole units: 200.4 ends at 200 and 150.6 at 151. The
    // other tween runs without it and reaches its target exactly.
    auto max = Pigmo::Extensions::TweenUIExt::DOOffsetMax(rect, {200.4f, 150.6f}, 0.5f, true);
    auto min = Pigmo::Extensions::TweenUIExt::DOOffsetMin(rect, {-200, -150}, 0.5f);
    // The rect is the tween's target, which is what lets KillTarget look for its tweens further
    // down.
    EXPECT_EQ(max->target(), rect);
    Step(0.25f);
    auto mid = rect->offsetMax();
    // Snapping applies on the way as well, not just at the end, so the halfway value must already
    // be whole.
    EXPECT_EQ(mid.x, std::round(mid.x));
    Step(0.3f);
    EXPECT_EQ(rect->offsetMax(), (Engine::Vector2{200, 151}));
    EXPECT_EQ(rect->offsetMin(), (Engine::Vector2{-200, -150}));
    EXPECT_EQ(Engine::Tweens::KillTarget(rect), 0);  // both ended

    Pigmo::Extensions::RectTransformExtension::SetAnchoredPosX(rect, 30);
    Pigmo::Extensions::RectTransformExtension::SetAnchoredPosY(rect, -40);
    // Each setter changes one axis: setting y afterwards has left x at 30.
    EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{30, -40}));
    EXPECT_EQ(Pigmo::Helpers::AnimationsHelper::IsShowedKey(), "IsShowed");
    EXPECT_EQ(Pigmo::Helpers::AnimationsHelper::GetKey(Pigmo::Enums::AnimationKey::Clicking), "Clicking");
}

}  // namespace

// The sprite takes pixels 50 to 150 of a texture 200 wide, so u runs from 50 / 200 = 0.25 to 150 /
// 200 = 0.75, and v covers the full height. At 100 pixels per unit the quad is 1 x 1, and the
// pivot (0, 0.5) puts x at 0 to 1 and y at -0.5 to 0.5.
TEST(SpriteMeshConverter, CopiesTheSpritesRectangleIntoTheMeshReplacingItsContent) {
    Brimble::Configs::Tools::SpriteMeshConverter converter;
    converter._sprite = Engine::Sprite::Create(Engine::Texture::Create(200, 100), {50, 0, 100, 100}, {0, 0.5f}, 100);
    converter._mesh = std::make_shared<Engine::Mesh>();
    // Five old vertices, one more than the quad needs, so appending to them or overwriting only
    // the first four would be noticed.
    converter._mesh->vertices = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}, {5, 5, 5}};
    converter._mesh->colors = {Engine::Color::white()};
    converter.Convert();
    const Engine::Mesh& m = *converter._mesh;
    // Stops the test if the count is wrong, because the next lines index into the vector.
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0], (Engine::Vector3{0, -0.5f, 0}));  // pivot at the left middle
    EXPECT_EQ(m.vertices[2], (Engine::Vector3{1, 0.5f, 0}));
    ASSERT_EQ(m.uv.size(), 4u);
    EXPECT_EQ(m.uv[0], (Engine::Vector2{0.25f, 0}));
    EXPECT_EQ(m.uv[2], (Engine::Vector2{0.75f, 1}));
    // Two triangles share the diagonal between vertices 0 and 2, which are opposite corners.
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    // The old colour list is emptied too, as its single entry would not match four vertices.
    EXPECT_TRUE(m.colors.empty());
    // The bounds must follow the new vertices: the old ones spanned 4 units in x, from 5 to 9.
    EXPECT_EQ(m.bounds().size().x, 1);

    converter._mesh = nullptr;
    converter.Convert();  // nothing to fill: a warning, no crash
}
