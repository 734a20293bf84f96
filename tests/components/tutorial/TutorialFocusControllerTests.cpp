/*
 * Checks an overlay that frames one rectangle of a canvas with four bands around a central window.
 * The tests give the rectangle as an interface element, a world position or plain offsets, run
 * frames through the fade or move, and read back the images' offsets, alpha and visibility. Taps
 * on a button beneath show when the overlay swallows touches. Each focus or unfocus call returns a
 * promise, which needs about half a second of frames to complete when there is something to
 * animate.
 */
#include <gtest/gtest.h>

#include "components/tutorial/TutorialFocusController.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using Engine::UI::RectTransform;

namespace {

struct ClickCounter : Engine::Component, Engine::UI::IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(Engine::UI::PointerEventData&) override { ++clicks; }
};

// A 1920 x 1080 overlay canvas at scale 1 with a 200 x 100 button in the middle, under the frame.
class FocusTest : public TestSupport::AppTest {
protected:
    FocusTest() {
        Engine::Screen::SetResolution(1920, 1080);
        canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* b = Engine::GameObject::Create("Button", canvas->transform());
        button = b->AddComponent<RectTransform>();
        button->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        b->AddComponent<Engine::UI::Image>();
        clicks = b->AddComponent<ClickCounter>();
        // Created after the button so that the overlay's images come later in the canvas order and
        // get the touch first. The frame then lets the new components start before a test uses
        // them.
        focus = CreateTutorialFocus(canvas->transform());
        Frames(1);
    }
    // The resolution is global state, so it is put back for the tests that run afterwards.
    ~FocusTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // Press and release are queued together and handled in one frame, so a tap costs a running
    // animation only a single frame.
    void Tap(Vector2 p) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, p);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, p);
        Frames(1);
    }
    RectTransform* Rect(const Engine::Ref<Engine::UI::Image>& img) const { return img->rectTransform(); }
    // Offsets are measured from each image's own anchors, so a negative upper value means inward
    // from the right or top edge.
    void ExpectOffsets(const Engine::Ref<Engine::UI::Image>& img, Vector2 lo, Vector2 hi) const {
        EXPECT_NEAR(Rect(img)->offsetMin().x, lo.x, 1e-3f) << img->name();
        EXPECT_NEAR(Rect(img)->offsetMin().y, lo.y, 1e-3f) << img->name();
        EXPECT_NEAR(Rect(img)->offsetMax().x, hi.x, 1e-3f) << img->name();
        EXPECT_NEAR(Rect(img)->offsetMax().y, hi.y, 1e-3f) << img->name();
    }

    Engine::UI::Canvas* canvas = nullptr;
    RectTransform* button = nullptr;
    ClickCounter* clicks = nullptr;
    TutorialFocusController* focus = nullptr;
};

}  // namespace

TEST_F(FocusTest, ACentredElementGivesTheWorkedOffsetsAndTheBandsFrameIt) {
    EXPECT_EQ(focus->canvas(), canvas);
    EXPECT_FALSE(focus->_centralRectImage->gameObject()->activeSelf());
    auto shown = focus->Focus(button);
    // The margins are (1920 - 200) / 2 = 860 at the sides and (1080 - 100) / 2 = 490 above and
    // below.
    ExpectOffsets(focus->_centralRectImage, {860, 490}, {-860, -490});
    // Each band is measured from the canvas edge it lies on: the top one reaches from 0 down to
    // -490. The side bands leave 490 free at both ends, so they do not overlap the top and bottom
    // bands, which would darken the corners twice.
    ExpectOffsets(focus->_topRectImage, {0, -490}, {0, 0});
    ExpectOffsets(focus->_bottomRectImage, {0, 0}, {0, 490});
    ExpectOffsets(focus->_leftRectImage, {0, 490}, {860, -490});
    ExpectOffsets(focus->_rightRectImage, {-860, 490}, {0, -490});
    // The left band is 860 wide and 100 high; the top one spans the width from 490 below the top.
    EXPECT_NEAR(Rect(focus->_leftRectImage)->rect().width, 860, 1e-3f);
    EXPECT_NEAR(Rect(focus->_leftRectImage)->rect().height, 100, 1e-3f);
    EXPECT_NEAR(Rect(focus->_topRectImage)->rect().width, 1920, 1e-3f);
    EXPECT_NEAR(Rect(focus->_topRectImage)->rect().height, 490, 1e-3f);

    // The same rectangle from a world target: the canvas is in screen pixels here.
    Vector2 lo, hi;
    auto* marker = Engine::GameObject::Create("Marker");
    marker->transform()->set_position(button->position());
    focus->OffsetsOf(marker->transform(), {200, 100}, lo, hi);
    EXPECT_NEAR(lo.x, 860, 1e-3f);
    EXPECT_NEAR(hi.y, -490, 1e-3f);
    // Forty frames are about 0.67 s, past the half-second fade.
    Frames(40, 1.0f / 60);
    EXPECT_TRUE(shown.IsCompleted());
}

TEST_F(FocusTest, FadesInOverHalfASecondSwallowingTouchesOnlyWhileItAnimates) {
    auto shown = focus->Focus(button);
    EXPECT_EQ(focus->_topRectImage->color().a, 0);
    EXPECT_TRUE(focus->_centralRectImage->gameObject()->activeSelf());
    // Fifteen frames are 0.25 s, half of the fade, so the alpha is on its way to 0.7 and the
    // window still blocks.
    Frames(15, 1.0f / 60);
    EXPECT_FALSE(focus->Visible());  // shown only once the fade completed
    EXPECT_GT(focus->_topRectImage->color().a, 0.2f);
    Tap({960, 540});
    EXPECT_EQ(clicks->clicks, 0);
    Frames(20, 1.0f / 60);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(focus->Visible());
    EXPECT_FLOAT_EQ(focus->_topRectImage->color().a, 0.7f);
    Tap({960, 540});
    EXPECT_EQ(clicks->clicks, 1);  // at rest the window lets the touch through

    // A move to another rectangle runs linearly and blocks again meanwhile.
    auto moved = focus->Focus({100, 100}, {-1500, -700});
    Frames(15, 1.0f / 60);
    // Halfway through a linear move the corner is at (860 + 100) / 2 = 480 and (490 + 100) / 2 =
    // 295. One frame moves x by about 760 / 30 = 25, so a tolerance of 20 also notices a move that
    // is a whole frame off.
    Vector2 mid = Rect(focus->_centralRectImage)->offsetMin();
    EXPECT_NEAR(mid.x, 480, 20);
    EXPECT_NEAR(mid.y, 295, 20);
    Tap({960, 540});
    EXPECT_EQ(clicks->clicks, 1);
    Frames(20, 1.0f / 60);
    EXPECT_TRUE(moved.IsCompleted());
    ExpectOffsets(focus->_centralRectImage, {100, 100}, {-1500, -700});

    auto hidden = focus->UnFocus();
    Frames(35, 1.0f / 60);
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(focus->Visible());
    EXPECT_FALSE(focus->_topRectImage->gameObject()->activeSelf());
    EXPECT_FALSE(focus->_centralRectImage->raycastTarget);
}

TEST_F(FocusTest, UnFocusDuringTheFirstFadeInDoesNothingAndALaterFocusFadesInAgain) {
    auto shown = focus->Focus(button);
    Frames(10, 1.0f / 60);
    // The overlay counts as visible only after its first fade, and before that there is nothing to
    // hide: the call returns a completed promise and leaves the fade running.
    auto early = focus->UnFocus();
    EXPECT_TRUE(early.IsCompleted());
    // With the ten frames before, this makes 35, more than the 30 the fade needs, so it ends as if
    // no unfocus had been asked for.
    Frames(25, 1.0f / 60);
    EXPECT_TRUE(focus->Visible());
    EXPECT_TRUE(focus->_topRectImage->gameObject()->activeSelf());

    auto hidden = focus->UnFocus();
    Frames(35, 1.0f / 60);
    auto again = focus->Focus({10, 10}, {-10, -10});
    ExpectOffsets(focus->_centralRectImage, {10, 10}, {-10, -10});  // set at once, not moved
    EXPECT_EQ(focus->_centralRectImage->color().a, 0);
    Frames(35, 1.0f / 60);
    EXPECT_TRUE(again.IsCompleted() && focus->Visible());
}

TEST_F(FocusTest, AZeroSizedTargetCollapsesTheWindowToItsPoint) {
    auto* target = Engine::GameObject::Create("Target");
    auto* marker = target->AddComponent<FocusTarget>();
    target->transform()->set_position(button->position());
    auto shown = focus->Focus(marker);
    // The target has no size set, so both corners meet at the screen centre, (960, 540). The top
    // and bottom bands are then 540 high each and together fill the 1080 of the canvas.
    ExpectOffsets(focus->_centralRectImage, {960, 540}, {-960, -540});
    EXPECT_NEAR(Rect(focus->_topRectImage)->rect().height + Rect(focus->_bottomRectImage)->rect().height,
                1080, 1e-3f);
}

TEST_F(FocusTest, WithoutACanvasTheErrorIsLoggedAndEveryOperationCompletesAtOnce) {
    auto* loose = Engine::GameObject::Create("Loose");
    auto* lonely = loose->AddComponent<TutorialFocusController>();
    // Only two images are bound. The other three stay unset, and the calls below still complete.
    for (const char* name : {"Central", "Top"}) {
        auto* g = Engine::GameObject::Create(name, loose->transform());
        g->AddComponent<RectTransform>();
        auto* img = g->AddComponent<Engine::UI::Image>();
        (std::string(name) == "Central" ? lonely->_centralRectImage : lonely->_topRectImage) = img;
    }
    Frames(1);
    EXPECT_TRUE(log.Contains("no canvas above them"));
    // No frame runs between these calls and the checks, so a routine that awaits the overlay goes
    // straight on instead of hanging.
    EXPECT_TRUE(lonely->Focus(button).IsCompleted());
    EXPECT_TRUE(lonely->Focus({1, 1}, {-1, -1}).IsCompleted());
    EXPECT_TRUE(lonely->UnFocus().IsCompleted());
    EXPECT_FALSE(lonely->Visible());
}
