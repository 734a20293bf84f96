/*
 * Sends queued input through the event system and checks which objects react, and in what order.
 * Pushing an event only queues it; running a frame delivers it to handlers on interface elements
 * or on world colliders, which write their object's name and the event into a shared trace. The
 * fixture fixes the screen and camera so that pixel positions, canvas offsets and world units
 * convert by simple arithmetic. Other cases query colliders directly, rebuild a layout, drag a
 * scroll view, count touches and watch triggers.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/common/TestApp.h"

using namespace Engine;
using namespace Engine::UI;
using TestSupport::Trace;

namespace {

// Records every pointer event it gets as "<name>.<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    // The handlers use this pointer unchecked, so it has to be set before the first event arrives;
    // AddRecorder does so.
    Trace* trace = nullptr;
    // Off by default: a drag event comes with each move, which would tie the expected traces to
    // the number of steps.
    bool logDrag = false;
    void OnPointerDown(PointerEventData&) override { (*trace)(name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { (*trace)(name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { (*trace)(name() + ".click"); }
    void OnBeginDrag(PointerEventData&) override { (*trace)(name() + ".beginDrag"); }
    void OnDrag(PointerEventData&) override {
        if (logDrag) (*trace)(name() + ".drag");
    }
    void OnEndDrag(PointerEventData&) override { (*trace)(name() + ".endDrag"); }
    void OnDrop(PointerEventData&) override { (*trace)(name() + ".drop"); }
};

// 1920 x 1080 screen, so reference and screen coordinates agree; a main camera 10.8 units tall.
class UiTest : public TestSupport::AppTest {
protected:
    // The camera shows 10.8 units over 1080 pixels, so one unit is 100 pixels and the world origin
    // lies at pixel (960, 540). A world x of 3 is therefore pixel 1260.
    UiTest() {
        Screen::SetResolution(1920, 1080);
        auto* g = GameObject::Create("Main Camera");
        g->set_tag("MainCamera");
        g->transform()->set_position({0, 0, -10});
        g->AddComponent<Camera>()->set_orthographicSize(5.4f);
        auto* c = GameObject::Create("Canvas");
        canvas = c->AddComponent<Canvas>();
    }
    // The resolution is static state, so it is put back for the tests that follow.
    ~UiTest() override { Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight); }

    RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        auto* g = GameObject::Create(name, parent);
        auto* rt = g->AddComponent<RectTransform>();
        // With the anchors and pivot all in the middle, the position is the offset from the
        // parent's centre to the rect's own centre.
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt;
    }
    // Without a parent the image goes directly on the canvas.
    UI::Image* AddImage(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        auto* rt = AddRect(name, parent ? parent : canvas->transform(), pos, size);
        return rt->gameObject()->AddComponent<UI::Image>();
    }
    // Works for any component with a trace member, which lets the trigger and move recorders below
    // share it.
    template <class T = Recorder>
    T* AddRecorder(GameObject* g) {
        auto* r = g->AddComponent<T>();
        r->trace = &trace;
        return r;
    }
    // A collider box of world size 2 at (x, y) (pixels: 100 per unit from the centre).
    GameObject* AddBox(const std::string& name, float x, float y, int order = 0) {
        auto* g = GameObject::Create(name);
        g->transform()->set_position({x, y, 0});
        g->AddComponent<BoxCollider2D>()->set_size({2, 2});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->set_sortingOrder(order);
        return g;
    }
    // The finger number travels in the button field. Nothing is handled until the next frame runs.
    void Push(InputEventType type, Vector2 p, int finger = 0) {
        InputEvent e;
        e.type = type;
        e.device = PointerDevice::Touch;
        e.button = finger;
        e.position = p;
        InputQueue::Main().Push(e);
    }
    // Press and release fall in separate frames, so each is handled on its own.
    void Tap(Vector2 p) {
        Push(InputEventType::PointerDown, p);
        Frames(1);
        Push(InputEventType::PointerUp, p);
        Frames(1);
    }
    // The moves divide the way evenly and the last one lands on the end point, so the release adds
    // no motion. Going from 960 to 1260 in 5 steps moves 60 pixels a frame. The step count must be
    // above zero, or the release would come with no move before it.
    void Drag(Vector2 a, Vector2 b, int steps = 5) {
        Push(InputEventType::PointerDown, a);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Push(InputEventType::PointerMove, Vector2::LerpUnclamped(a, b, float(i) / float(steps)));
            Frames(1);
        }
        Push(InputEventType::PointerUp, b);
        Frames(1);
    }

    Canvas* canvas;
};

}  // namespace

// The point lies inside all the boxes, so only the sorting rules and the filters decide the
// result. A higher sorting order comes first, then the smaller z, and on a full tie the box
// created later: High has order 5, Nearer has z -1, and LowLater beats Low.
TEST_F(UiTest, OverlappingCollidersComeTopmostFirst) {
    AddBox("Low", 0, 0, 0);
    AddBox("High", 0.5f, 0, 5);
    AddBox("LowLater", -0.5f, 0, 0);
    auto* nearer = AddBox("Nearer", 0, 0.5f, 0);
    nearer->transform()->set_position({0, 0.5f, -1});
    auto* off = AddBox("Off", 0, 0, 9);
    // Its order of 9 would put it first if a disabled collider still counted.
    off->GetComponent<BoxCollider2D>()->set_enabled(false);
    auto* other = AddBox("OtherLayer", 0, 0, 9);
    // The mask in the first query clears this layer's bit, so the box shows up only in the second
    // query.
    other->set_layer(2);
    std::vector<Collider2D*> hits;
    ASSERT_EQ(Physics2D::OverlapPointAll({0.1f, 0.1f}, hits, ~(1u << Physics2D::IgnoreRaycastLayer)), 4);
    std::vector<std::string> names;
    for (auto* c : hits) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"High", "Nearer", "LowLater", "Low"}));
    // Room for 16 means that five hits need no reallocation, so a changed address could only come
    // from replacing the buffer.
    hits.reserve(16);
    auto* data = hits.data();
    Physics2D::OverlapPointAll({0.1f, 0.1f}, hits);
    EXPECT_EQ(hits.data(), data);  // the caller's buffer is reused
    // One more than before, because the call without a mask includes the box on layer 2.
    EXPECT_EQ(hits.size(), 5u);

    // Circle and polygon shapes, rotated and mirrored.
    auto* c = GameObject::Create("Circle");
    c->transform()->set_position({5, 0, 0});
    c->AddComponent<CircleCollider2D>()->set_radius(1);
    auto* p = GameObject::Create("Tri");
    p->transform()->set_position({-5, 0, 0});
    p->transform()->set_localScale({-1, 1, 1});
    p->AddComponent<PolygonCollider2D>()->set_points({{0, 0}, {2, 0}, {0, 2}});
    // This point is about 0.85 from the centre, inside the radius of 1. The next one is about 1.13
    // away, outside the circle although still inside its bounding square.
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0.6f}), c->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({5.8f, 0.8f}), nullptr);
    // Mirroring turns the world offset -0.5 into a local x of 0.5, inside the triangle; the same
    // offset to the right becomes -0.5 and misses.
    EXPECT_EQ(Physics2D::OverlapPoint({-5.5f, 0.5f}), p->GetComponent<Collider2D>());  // mirrored to the left
    EXPECT_EQ(Physics2D::OverlapPoint({-4.5f, 0.5f}), nullptr);
}

TEST_F(UiTest, TapAndDragAndDropEventOrder) {
    // A button-like element on the UI, and on the world a draggable piece over a drop slot.
    auto* button = AddImage("Button", {-600, 0}, {200, 100});
    AddRecorder(button->gameObject());
    // The button's offset of -600 from the screen centre is pixel 360.
    Tap({960 - 600, 540});
    EXPECT_EQ(trace.Joined(), "Button.down,Button.up,Button.click");
    trace.Clear();

    auto* slot = AddBox("Slot", 3, 0, 0);
    AddRecorder(slot);
    // The order of 1 draws the piece above the slot, but it never moves: its recorder only logs.
    // It covers pixels 860 to 1060, so a release at 1260 is over the slot alone and gives no
    // click.
    auto* piece = AddBox("Piece", 0, 0, 1);
    AddRecorder(piece);
    // Released over the slot: the slot gets the drop, after the piece's pointer-up.
    Drag({960, 540}, {960 + 300, 540});
    EXPECT_EQ(trace.Joined(), "Piece.down,Piece.beginDrag,Piece.up,Slot.drop,Piece.endDrag");
    trace.Clear();
    // Released over the piece itself: a click before the end of the drag, and no drop.
    Drag({960, 540}, {960 + 60, 540});
    EXPECT_EQ(trace.Joined(), "Piece.down,Piece.beginDrag,Piece.up,Piece.click,Piece.endDrag");
}

TEST_F(UiTest, DisabledHandlersAreSkippedForTheirParents) {
    auto* parent = AddImage("Parent", {0, 0}, {400, 400});
    AddRecorder(parent->gameObject());
    auto* child = AddImage("Child", {0, 0}, {100, 100}, parent->transform());
    auto* r = AddRecorder(child->gameObject());
    // The child's image is still what the pointer hits; only its handler is passed over, and the
    // search goes on to the parent.
    r->set_enabled(false);
    Tap({960, 540});
    EXPECT_EQ(trace.Joined(), "Parent.down,Parent.up,Parent.click");
}

TEST_F(UiTest, CanvasGroupBlockingAndUiOverWorld) {
    auto* world = AddBox("World", 0, 0, 0);
    AddRecorder(world);
    auto* panel = AddImage("Panel", {0, 0}, {300, 300});
    AddRecorder(panel->gameObject());
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Tap({960, 540});
    EXPECT_EQ(trace.Joined(), "Panel.down,Panel.up,Panel.click");  // UI hits block world hits
    trace.Clear();
    // The panel stays visible and active here, yet the tap goes through it to the world box.
    group->blocksRaycasts = false;
    Tap({960, 540});
    EXPECT_EQ(trace.Joined(), "World.down,World.up,World.click");
    trace.Clear();
    // Both switches are on again, so the inactive object is the only thing left that can let the
    // tap through.
    panel->raycastTarget = true;
    group->blocksRaycasts = true;
    panel->gameObject()->SetActive(false);
    Tap({960, 540});
    EXPECT_EQ(trace.Joined(), "World.down,World.up,World.click");
}

TEST_F(UiTest, ButtonClickFromAScriptedTapFiresEachListenerOnce) {
    auto* img = AddImage("Play", {300, -200}, {240, 120});
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = img;
    int a = 0, b = 0, c = 0;
    button->onClick.AddListener([&] { ++a; });
    // The returned handle is what removes this listener; its counter must stay at 0 while its
    // neighbours still fire.
    auto cb = button->onClick.AddListener([&] { ++b; });
    button->onClick.AddListener([&] { ++c; });
    button->onClick.RemoveListener(cb);
    // The script uses screen pixels with y upwards: 960 + 300 = 1260 and 540 - 200 = 340, the
    // centre of the button.
    auto script = ScriptedInput::Parse("# tap the play button\n0.1 tap 1260 340\n");
    double t = 0;
    // Twenty steps of 1/60 reach about 0.32 seconds, well past the tap at 0.1. Feeding comes
    // before the frame so that the events are handled in the same step.
    for (int i = 0; i < 20; ++i, t += 1.0 / 60) {
        script.Feed(t, InputQueue::Main(), Screen::width(), Screen::height());
        Frames(1);
    }
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    button->set_interactable(false);
    Tap({1260, 340});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(img->tintMultiplier(), button->disabledColor);
    // An unknown command is rejected while parsing, before any input is fed.
    EXPECT_THROW(ScriptedInput::Parse("0.5 jump 1 2"), std::runtime_error);
}

TEST_F(UiTest, HorizontalLayoutWithContentSizeFitter) {
    // The width of 10 is only a placeholder: the fitter replaces it with the preferred width of
    // the content.
    auto* row = AddRect("Row", canvas->transform(), {0, 0}, {10, 80});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {10, 20, 5, 5};
    layout->spacing = 4;
    row->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    AddRect("A", row, {}, {100, 50});
    AddRect("B", row, {}, {30, 60});
    // An inactive child takes neither width nor spacing, so the row is 10 + 100 + 4 + 30 + 20 =
    // 164 wide.
    AddRect("C", row, {}, {40, 40})->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_FLOAT_EQ(row->sizeDelta().x, 10 + 100 + 4 + 30 + 20);
    auto* a = dynamic_cast<RectTransform*>(row->Find("A"));
    auto* b = dynamic_cast<RectTransform*>(row->Find("B"));
    Vector3 ca[4], cb[4];
    a->GetWorldCorners(ca);
    b->GetWorldCorners(cb);
    Vector3 rowCorners[4];
    row->GetWorldCorners(rowCorners);
    EXPECT_FLOAT_EQ(ca[1].x - rowCorners[1].x, 10);  // top-left inside the padding
    EXPECT_FLOAT_EQ(rowCorners[1].y - ca[1].y, 5);
    // Corner 3 is on the right edge of A and corner 0 on the left edge of B, so the difference is
    // the gap between them.
    EXPECT_FLOAT_EQ(cb[0].x - ca[3].x, 4);  // spacing
}

TEST_F(UiTest, ScrollPositionAfterAScriptedDrag) {
    auto* view = AddRect("View", canvas->transform(), {0, 0}, {400, 200});
    auto* viewImage = view->gameObject()->AddComponent<UI::Image>();
    (void)viewImage;
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // Without inertia the content stops with the pointer, so the positions below can be compared
    // exactly.
    scroll->inertia = false;
    auto* content = AddRect("Content", view, {0, 0}, {1200, 200});
    // Anchoring and pivoting on the left makes an x of 0 the start of the scroll range.
    content->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1200, 200});  // left edges aligned
    scroll->content = content;
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // Dragging left by 400 moves the content 400 of its 800 spare units.
    Drag({1060, 540}, {660, 540}, 8);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4);
    Drag({1100, 540}, {100, 540}, 8);  // past the end: clamped
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4);
    scroll->set_horizontalNormalizedPosition(0.25f);
    // A quarter of the 800 spare units is 200, negative because scrolling forward moves the
    // content left.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);

    scroll->inertia = true;
    scroll->set_horizontalNormalizedPosition(0);
    Drag({1060, 540}, {960, 540}, 4);
    float after = scroll->horizontalNormalizedPosition();
    // No input arrives in these frames, so further movement can only come from the speed left by
    // the drag.
    Frames(10);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), after);  // glides on
}

TEST_F(UiTest, TouchCountAndMultiTouch) {
    auto& input = Input::Of(app);
    Push(InputEventType::PointerDown, {10, 10}, 0);
    Push(InputEventType::PointerDown, {20, 20}, 1);
    Frames(1);
    EXPECT_EQ(input.touchCount(), 1);  // multi-touch is off: the second finger is ignored
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Push(InputEventType::PointerUp, {10, 10}, 0);
    Frames(1);
    // A lifted finger stays readable for the frame in which it ends and is gone in the next.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    input.set_multiTouchEnabled(true);
    // Finger numbers need not start at 0; they only tell the touches apart.
    Push(InputEventType::PointerDown, {10, 10}, 3);
    Push(InputEventType::PointerDown, {20, 20}, 4);
    Frames(1);
    EXPECT_EQ(input.touchCount(), 2);
    // The left mouse button is touch 0.
    InputEvent m;
    // Device and button keep their defaults, which stand for the left mouse button. It then counts
    // as a third touch beside the two fingers still down.
    m.type = InputEventType::PointerDown;
    m.position = {5, 6};
    InputQueue::Main().Push(m);
    Frames(1);
    EXPECT_EQ(input.touchCount(), 3);
    EXPECT_TRUE(input.GetMouseButton(0));
}

namespace {
// Like the recorder, it needs its trace set before the first overlap.
class TriggerLog : public Component, public TriggerHandler2D {
public:
    Trace* trace = nullptr;
    void OnTriggerEnter2D(Collider2D* o) override { (*trace)(name() + ".enter:" + o->name()); }
    void OnTriggerExit2D(Collider2D* o) override { (*trace)(name() + ".exit:" + o->name()); }
};
}  // namespace

TEST_F(UiTest, TriggersTellBothObjects) {
    auto* a = AddBox("A", 0, 0);
    // Only A is a trigger, yet both objects are told, each naming the other.
    a->GetComponent<BoxCollider2D>()->set_isTrigger(true);
    AddRecorder<TriggerLog>(a);
    auto* b = AddBox("B", 5, 0);
    AddRecorder<TriggerLog>(b);
    Frames(2, 0.02f);
    EXPECT_EQ(trace.Joined(), "");
    // B now spans 0.5 to 2.5 and overlaps A, which ends at 1. At x = 5 there was a gap of 3 units.
    b->transform()->set_position({1.5f, 0, 0});
    Frames(1, 0.02f);
    EXPECT_EQ(trace.Joined(), "A.enter:B,B.enter:A");
    trace.Clear();
    // Switching the collider off counts as leaving, although B has not moved.
    b->GetComponent<Collider2D>()->set_enabled(false);
    Frames(1, 0.02f);
    EXPECT_EQ(trace.Joined(), "A.exit:B,B.exit:A");
}

namespace {
// Adds the move handler to everything the recorder logs already, so moves and drags appear in one
// trace.
struct MoveRecorder : Recorder, UI::IPointerMoveHandler {
    void OnPointerMove(PointerEventData&) override { (*trace)(name() + ".move"); }
};
}  // namespace

TEST_F(UiTest, EveryMoveReachesTheMoveHandlerBeforeTheDrag) {
    auto* pad = AddBox("Pad", 0, 0);
    AddRecorder<MoveRecorder>(pad)->logDrag = true;
    // Two steps give two moves, each reported before its drag; the first also begins the drag. The
    // release at pixel 1020 is still over the pad, so a click follows.
    Drag({960, 540}, {960 + 60, 540}, 2);
    EXPECT_EQ(trace.Joined(),
              "Pad.down,Pad.move,Pad.beginDrag,Pad.drag,Pad.move,Pad.drag,Pad.up,Pad.click,Pad.endDrag");
}

TEST_F(UiTest, AColliderFlattenedInDepthStillTakesPoints) {
    auto* flat = AddBox("Flat", 4, 0);
    // A zero depth scale makes the full 3D transform impossible to invert, yet the box still has
    // an area: doubled in width, it spans x from 2 to 6, so 5.8 hits and 6.2 misses.
    flat->transform()->set_localScale({2, 1, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({5.8f, 0.5f}), flat->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({6.2f, 0.5f}), nullptr);
    flat->transform()->set_localScale({0, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);  // shrunk to nothing
}
