/*
 * Builds a playable test screen in code: Build makes the camera, fills a grid of cells with things
 * to drag, touch and watch, then adds the canvas, the hint hand and the driver. In the surface
 * cells one wide collider takes the pointer, and its _raycastMask names the layers on which it
 * looks for pieces; buttons and stand-alone draggables sit on kPressedLayer and are hit directly.
 * The helper components receive their references as plain fields right after AddComponent and
 * subscribe to events in Start, so the fields must be filled before Start runs.
 * ComponentsTestDriver changes the event system's mask and puts it back when it is destroyed.
 */
#include "components/demo/ComponentsTestScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/demo/ComponentsTestToys.h"
#include "components/demo/DemoPictures.h"
#include "components/drag/DragController.h"
#include "components/drag/DropController.h"
#include "components/help/HelpHandTemplate.h"
#include "components/input/Collider2D_Button.h"
#include "components/input/Collider2D_Drag.h"
#include "components/input/Collider2D_DragAndCloneDrop.h"
#include "components/input/Collider2D_DragAndMultiDrop.h"
#include "components/input/Collider2D_Proxy.h"
#include "components/input/Collider2D_Swing.h"
#include "components/input/Collider2D_Touch.h"
#include "components/input/Collider2D_Tracker.h"
#include "components/skeleton/SkeletonAnimationPlayer.h"
#include "components/skeleton/SkeletonGraphicPlayer.h"
#include "components/skeleton/SoundAnimationEventController.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Pigmo::Minigames::Components {

namespace {
using namespace Engine;
using namespace Demo;
namespace Pic = DemoPictures;

// Layers: the surfaces' own colliders, what they carry, what they drop onto, what is pressed
// directly (buttons and stand-alone draggables).
constexpr int kSurfaceLayer = 8, kCarriedLayer = 9, kTargetLayer = 10, kPressedLayer = 11;
// Turns a layer number (0 to 31) into its mask bit. Bit(kCarriedLayer) | Bit(kTargetLayer) is 512
// | 1024 = 1536, which lets a surface find both pieces and drop targets.
constexpr uint32_t Bit(int layer) { return 1u << layer; }
// In world units. The candy's collider, the scale of its picture and the focus frame are all
// derived from this, so they stay matched when it changes.
constexpr float kCandyRadius = 1.1f;
constexpr float kPpu = 100;

// The play area in cells of 4.8 x 3.6 units: four columns, three rows.
Vector3 Cell(int column, int row, float dx = 0, float dy = 0) {
    // Row 0 is the top one because y falls as the row grows: Cell(0, 0) is (-7.2, 3.6) and Cell(3,
    // 2) is (7.2, -3.6). dx and dy are offsets in world units from the cell's centre.
    return {-7.2f + 4.8f * float(column) + dx, 3.6f - 3.6f * float(row) + dy, 0};
}

// A higher order is drawn over a lower one. The scene keeps panels at -20, boards and shelves at
// -5 to -3, and pieces from 3 upwards.
SpriteRenderer* AddSprite(GameObject* g, SpritePtr sprite, int order, Color tint = Color::white()) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->set_sprite(std::move(sprite));
    r->set_sortingOrder(order);
    r->set_color(tint);
    return r;
}

// The position is set after parenting and in world space, so a child can be placed with Cell()
// just like a root object, wherever its parent stands.
GameObject* Thing(const std::string& name, Vector3 at, int layer, Transform* parent = nullptr) {
    auto* g = GameObject::Create(name, parent);
    g->set_layer(layer);
    g->transform()->set_position(at);
    return g;
}

// A surface over one cell (nearer the camera than what it carries, so pointer events reach the
// surface and the surface finds the objects itself).
template <class S>
S* AddSurface(const std::string& name, Vector3 centre, Vector2 size) {
    auto* g = Thing(name, {centre.x, centre.y, -1}, kSurfaceLayer);
    g->AddComponent<BoxCollider2D>()->set_size(size);
    return g->AddComponent<S>();
}

// Draws the coloured background of a cell, or of several neighbouring cells in one row; column is
// then the leftmost of them. The centre moves right by half a cell, 2.4 units, for each extra
// column.
void Panel(int column, int row, Color32 color, int columns = 1) {
    auto* g = GameObject::Create("Panel");
    g->transform()->set_position(Cell(column, row, 2.4f * float(columns - 1)) + Vector3{0, 0, 2});
    // Drawn at half the usual resolution, 50 pixels per unit. One column is 230 x 170 pixels, or
    // 4.6 x 3.4 units. Two columns are 230 * 2 + 10 = 470 pixels, or 9.4 units: the 10 extra
    // pixels fill the 0.2 unit gap between the cells.
    int w = int(4.6f * kPpu * 0.5f) * columns + (columns - 1) * 10, h = int(3.4f * kPpu * 0.5f);
    AddSprite(g, Pic::Shape(w, h, Pic::RoundRect(w, h, 22), color, kPpu * 0.5f, 3), -20);
}

// At 100 pixels per unit the size is also the width in hundredths of a unit, so Candy(80, ...) is
// 0.8 units across.
SpritePtr Candy(int size, Color32 color) {
    return Pic::Shape(size, size, Pic::Disc(size, size), color, kPpu, 6);
}

// Stickers: a palette under a board. A palette item dropped on the board stays in its palette
// (it pops back in) and a copy is stuck where it was released; a stuck sticker can be moved on
// the board and is thrown away when dragged off it.
class StickerGame : public Component {
public:
    Ref<Collider2D_DragAndCloneDrop> surface;
    Ref<Transform> board;
    // Counts the copies ever made and is not lowered when one is thrown away, so names and sorting
    // orders do not repeat.
    int stuck = 0;

    // The three handlers share _releasedAt and the sticker's onBoard flag. A copy is placed from
    // _releasedAt, so DropBeforeComplete has to be raised before ShouldCancel for the same drop.
    void Start() override {
        surface->DropBeforeComplete.Subscribe([this](ICollider2D_Drag* d, ICollider2D_Drop*) {
            _releasedAt = dynamic_cast<Component*>(d)->transform()->position();
        });
        // A sticker already on the board clears cancel when it lands on a target, which lets the
        // move stand. For a palette item the flag keeps the value the surface passed in, and only
        // a copy is made. With no drop target nothing is changed here.
        surface->ShouldCancel.Subscribe([this](ICollider2D_Drag* d, ICollider2D_Drop* drop, bool& cancel) {
            auto* sticker = dynamic_cast<DemoSticker*>(d);
            if (!sticker) return;
            if (drop && sticker->onBoard)
                cancel = false;
            else if (drop)
                StickCopy(sticker);
        });
        // Palette items are left alone, so only stuck stickers shrink away. The object is
        // destroyed after the 0.2 second tween, and the Ref is tested again because the sticker
        // may be gone by then.
        surface->DragCancel.Subscribe([](ICollider2D_Drag* d, bool) {
            auto* sticker = dynamic_cast<DemoSticker*>(d);
            if (sticker && sticker->onBoard) {
                Tweens::Scale(sticker->transform(), Vector3{0, 0, 1}, 0.2f)
                    ->SetOnComplete([s = Ref<DemoSticker>(sticker)] {
                        if (s) Destroy(s->gameObject());
                    });
            }
        });
    }

private:
    // The copy shares the source's sprite, so no new texture is drawn. It is put on kCarriedLayer
    // with a collider and a DemoSticker of its own, which is what makes it possible to pick it up
    // again.
    void StickCopy(DemoSticker* item) {
        auto* source = item->GetComponent<SpriteRenderer>();
        auto* g = Thing("Stuck" + std::to_string(++stuck), {_releasedAt.x, _releasedAt.y, 0}, kCarriedLayer,
                        board.get());
        // stuck was already raised above, so the first copy gets order 6 and the second 7: newer
        // stickers lie over older ones and over the palette items at 5.
        AddSprite(g, source->sprite(), 5 + stuck);
        g->AddComponent<CircleCollider2D>()->set_radius(0.5f);
        g->AddComponent<DemoSticker>()->onBoard = true;
        // Starts small so that the tween below has something to grow from; OutBack overshoots full
        // size a little before it settles.
        g->transform()->set_localScale({0.6f, 0.6f, 1});
        Tweens::Scale(g->transform(), Vector3{1, 1, 1}, 0.35f)->SetEase(Ease::OutBack);
    }
    // World position of the dragged piece at its latest drop, written by DropBeforeComplete and
    // read by StickCopy.
    Vector3 _releasedAt;
};

// The candy button under the hint hand and the focus frame, as a tutorial step shows it. While
// the scene is open the event system presses only the surfaces and what is pressed directly;
// the surfaces find what they carry themselves.
class ComponentsTestDriver : public Component {
public:
    Ref<Collider2D_Button> _candy;
    Ref<HelpHandController> _hand;
    Ref<TutorialFocusController> _focus;
    int clicks = 0;

    // Uses none of the references, which Build fills only after AddComponent. The old mask is kept
    // because the event system is reached through the App, not owned by this scene.
    void Awake() override {
        auto& events = UI::EventSystem::Of(App::Current());
        _previousMask = events.physicsEventMask;
        events.physicsEventMask = Bit(kSurfaceLayer) | Bit(kPressedLayer);
    }
    // TryCurrent may give null, for instance while the application shuts down, and then there is
    // no mask to restore.
    void OnDestroy() override {
        if (App* app = App::TryCurrent()) UI::EventSystem::Of(*app).physicsEventMask = _previousMask;
    }
    // The button is initialized before its click event is subscribed to, as BuildCat does as well.
    // The hand and the frame both follow the candy's transform, and the frame is 1.1 * 2.4 = 2.64
    // units wide against a candy of 2.2, which leaves a margin of 0.22 on each side.
    void Start() override {
        _candy->Initialize();
        _candy->PointerClickNoArg.Subscribe([this] { OnCandy(); });
        _hand->SetTargetTransform(_candy->transform());
        _hand->StartTapTransform(false);
        _focus->Focus(_candy->transform(), {kCandyRadius * 2.4f, kCandyRadius * 2.4f}).Forget();
    }

private:
    uint32_t _previousMask = ~0u;
    // Runs on each click, not just the first, so the hand and the frame are tested before they are
    // told to stop. The result of UnFocus is not awaited; the candy can be clicked again
    // meanwhile.
    void OnCandy() {
        ++clicks;
        Tweens::PunchScale(_candy->transform(), {0.25f, 0.25f, 0}, 0.4f);
        if (_hand) _hand->StopTapTransform(false);
        if (_focus) _focus->UnFocus().Forget();
    }
};

// A windmill turned by swipes across its cell; a pad that shows where the finger is.
class SwingAndPad : public Component {
public:
    Ref<Collider2D_Swing> swing;
    Ref<Transform> windmill;
    Ref<Collider2D_Proxy> proxy;
    Ref<Transform> cursor;
    std::vector<Ref<Transform>> dots;
    // Total angle in degrees. It is kept here instead of being read back from the transform, so it
    // can grow past 360 without wrapping.
    float turned = 0;

    void Start() override {
        swing->Swing.Subscribe([this](Vector2, Vector2 delta, bool outside) {
            if (outside || !windmill) return;
            // 45 degrees for each unit of horizontal movement, with the sign turned round: a
            // delta.x of 2 takes 90 degrees off the angle. Vertical movement has no effect.
            turned -= delta.x * 45;
            windmill->set_localEulerAngles({0, 0, turned});
        });
        // Captures this and is copied into the drag handler, so it stays valid after Start
        // returns.
        auto show = [this](Vector2 p) {
            if (cursor) cursor->set_position({p.x, p.y, 0});
        };
        proxy->onPointerDown.Subscribe(show);
        proxy->onDrag.Subscribe([this, show](Vector2 p) {
            show(p);
            // The dots are reused in a ring: with 16 of them the 17th drag event takes the first
            // dot again. The list must not be empty, since the index is taken modulo its size.
            Ref<Transform> dot = dots[_nextDot++ % dots.size()];
            if (!dot) return;
            dot->set_position({p.x, p.y, 0});
            // Puts the dot back to full size first, because it was left at scale 0 when it was
            // built or by its last fade.
            dot->set_localScale({1, 1, 1});
            Tweens::Scale(dot.get(), Vector3{0, 0, 1}, 0.6f);
        });
        proxy->onPointerClick.Subscribe([this](Vector2) {
            if (cursor) Tweens::PunchScale(cursor.get(), {0.4f, 0.4f, 0}, 0.3f);
        });
    }

private:
    size_t _nextDot = 0;
};

void BuildStickers(Scene&) {
    Panel(0, 0, {255, 236, 200, 255});
    auto* surface = AddSurface<Collider2D_DragAndCloneDrop>("StickerSurface", Cell(0, 0), {4.6f, 3.4f});
    surface->_raycastMask = Bit(kCarriedLayer) | Bit(kTargetLayer);
    // The board covers heights -0.35 to 1.45 around the cell's centre, and the palette items reach
    // up to -1.15 + 0.5 = -0.65. The two do not overlap, so an item at rest is not lying on the
    // target.
    auto* board = Thing("Board", Cell(0, 0, 0, 0.55f), kTargetLayer);
    AddSprite(board, Pic::Shape(400, 180, Pic::RoundRect(400, 180, 20), {255, 255, 255, 255}, kPpu, 5), -5);
    board->AddComponent<BoxCollider2D>()->set_size({4, 1.8f});
    board->AddComponent<DemoBoard>();
    auto* palette = GameObject::Create("Palette");
    palette->transform()->set_position(Cell(0, 0, 0, -1.15f));
    const Color32 colors[] = {{255, 200, 60, 255}, {255, 120, 160, 255}, {110, 190, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        auto* item = Thing("Item" + std::to_string(i), Cell(0, 0, -1.4f + 1.4f * float(i), -1.15f),
                           kCarriedLayer, palette->transform());
        int size = 100;
        // The middle item gets four points (5 - 1) and the others five, so the stickers differ in
        // shape as well as colour.
        AddSprite(item, Pic::Shape(size, size, Pic::Star(size, size, 5 - (i == 1), 0.5f), colors[i], kPpu, 5),
                  5);
        item->AddComponent<CircleCollider2D>()->set_radius(0.5f);
        item->AddComponent<DemoSticker>();
    }
    auto* game = GameObject::Create("StickerGame")->AddComponent<StickerGame>();
    game->surface = surface;
    game->board = board->transform();
}

void BuildShelf(Scene&) {
    Panel(1, 0, {220, 240, 210, 255});
    auto* surface = AddSurface<Collider2D_DragAndMultiDrop>("ShelfSurface", Cell(1, 0), {4.6f, 3.4f});
    surface->_raycastMask = Bit(kCarriedLayer) | Bit(kTargetLayer);
    auto* shelf = Thing("Shelf", Cell(1, 0, 0, 0.7f), kTargetLayer);
    AddSprite(shelf, Pic::Shape(420, 40, Pic::RoundRect(420, 40, 12), {170, 120, 80, 255}, kPpu, 4), -4);
    shelf->AddComponent<BoxCollider2D>()->set_size({4.2f, 1.6f});
    // slots and filled are parallel lists and must grow together, since DemoShelf::GetTransform
    // uses one index for both. The slots are 1.4 apart and the default reach is 0.8, more than
    // half of that, so a fruit let go between two empty slots still finds one.
    auto* target = shelf->AddComponent<DemoShelf>();
    for (int i = 0; i < 3; ++i) {
        // Slots have no collider and stay on layer 0, outside the surface's mask: the ray finds
        // the shelf, and the shelf picks the slot.
        auto* slot = Thing("Slot" + std::to_string(i), Cell(1, 0, -1.4f + 1.4f * float(i), 1.2f), 0,
                           shelf->transform());
        AddSprite(slot, Pic::Shape(90, 90, Pic::Ring(90, 90, 6), {150, 150, 150, 200}, kPpu, 0), -3);
        target->slots.push_back(slot->transform());
        target->filled.push_back(false);
    }
    const Color32 colors[] = {{250, 90, 80, 255}, {250, 200, 60, 255}, {120, 200, 90, 255}};
    auto* basket = GameObject::Create("Basket");
    basket->transform()->set_position(Cell(1, 0, 0, -1.0f));
    for (int i = 0; i < 3; ++i) {
        auto* ball = Thing("Fruit" + std::to_string(i), Cell(1, 0, -1.4f + 1.4f * float(i), -1.0f),
                           kCarriedLayer, basket->transform());
        AddSprite(ball, Candy(80, colors[i]), 5);
        ball->AddComponent<CircleCollider2D>()->set_radius(0.42f);
        ball->AddComponent<DemoSticker>();
    }
}

void BuildCat(Scene&) {
    Panel(2, 0, {225, 235, 255, 255});
    auto data = Resources::Load<SkeletonDataAsset>("skeletons/Cat");
    auto* cat = Thing("Cat", Cell(2, 0, 0, -1.5f), kPressedLayer);
    cat->transform()->set_localScale({0.75f, 0.75f, 1});
    auto* s = cat->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset = data;
    s->startingAnimation = "idle";
    auto* player = cat->AddComponent<SkeletonAnimationPlayer>();
    player->_sequence = true;
    player->_animNames = {"idle", "tap", "idle_0"};
    auto* sounds = cat->AddComponent<SoundAnimationEventController>();
    sounds->_soundEvents = {{"Cat", nullptr, Resources::Load<Tavo::Audio::AudioConfig>("audio/CryCat")}};
    // A tap on the cat starts its cycle over.
    cat->AddComponent<BoxCollider2D>()->set_size({2.6f, 3.0f});
    // The offset is half the box's height, so the box stands on the cat's origin and reaches
    // upwards instead of being centred on it.
    cat->GetComponent<BoxCollider2D>()->set_offset({0, 1.5f});
    auto* button = cat->AddComponent<Collider2D_Button>();
    button->Initialize();
    // The handler holds a Ref and tests it, so a click that comes after the player is gone does
    // nothing.
    button->PointerClickNoArg.Subscribe([p = Ref<SkeletonAnimationPlayer>(player)] {
        if (p) p->Restart();
    });
}

void BuildTrack(Scene&) {
    Panel(3, 0, {255, 225, 235, 255});
    auto* tracker = AddSurface<Collider2D_Tracker>("TrackSurface", Cell(3, 0), {4.6f, 3.4f});
    tracker->_raycastMask = Bit(kCarriedLayer);
    // Start and end are bare markers, 3.6 units apart. The rail picture is 4 units long and so
    // sticks out 0.2 beyond each of them.
    auto* start = Thing("TrackStart", Cell(3, 0, -1.8f), 0);
    auto* end = Thing("TrackEnd", Cell(3, 0, 1.8f), 0);
    auto* rail = Thing("Rail", Cell(3, 0), 0);
    AddSprite(rail, Pic::Shape(400, 30, Pic::RoundRect(400, 30, 14), {200, 170, 190, 255}, kPpu, 3), -5);
    auto* flag = Thing("Flag", Cell(3, 0, 1.8f, 0), 0);
    AddSprite(flag, Pic::Shape(60, 60, Pic::Star(60, 60, 5, 0.45f), {255, 210, 60, 255}, kPpu, 3), -4);
    auto* knob = Thing("Knob", start->transform()->position(), kCarriedLayer);
    // The disc is drawn white and coloured through the renderer. DemoKnob later replaces that
    // colour with green, which would look muddy over pixels that were already pink.
    AddSprite(knob, Candy(90, {255, 255, 255, 255}), 5, Color(0.95f, 0.45f, 0.6f, 1));
    knob->AddComponent<CircleCollider2D>()->set_radius(0.45f);
    knob->AddComponent<DemoKnob>()->track = TrackData(start->transform(), end->transform());
}

void BuildFreeDrag(Scene&) {
    Panel(0, 1, {235, 225, 255, 255});
    auto* surface = AddSurface<Collider2D_Drag>("ToySurface", Cell(0, 1), {4.6f, 3.4f});
    surface->_raycastMask = Bit(kCarriedLayer);
    const Color32 colors[] = {{130, 110, 240, 255}, {250, 150, 70, 255}};
    for (int i = 0; i < 2; ++i) {
        // The toys stand at -1 and 1 around the centre and get orders 5 and 6, so the second
        // passes over the first. DemoSticker serves only as something draggable here; onBoard
        // stays false.
        auto* toy = Thing("Toy" + std::to_string(i), Cell(0, 1, -1 + 2.0f * float(i)), kCarriedLayer);
        AddSprite(toy, Pic::Shape(110, 110, Pic::RoundRect(110, 110, 24), colors[i], kPpu, 5), 5 + i);
        toy->AddComponent<BoxCollider2D>()->set_size({1.1f, 1.1f});
        toy->AddComponent<DemoSticker>();
    }
}

void BuildBubbles(Scene&) {
    Panel(1, 1, {210, 240, 250, 255});
    auto* surface = AddSurface<Collider2D_Touch>("BubbleSurface", Cell(1, 1), {4.6f, 3.4f});
    surface->_raycastMask = Bit(kCarriedLayer);
    for (int i = 0; i < 6; ++i) {
        // Two staggered rows of three: the upper one at x -1.6, -0.2 and 1.2, the lower one
        // shifted by 0.4 to -1.2, 0.2 and 1.6. Bubble 4, for example, has i % 3 = 1 and i / 3 = 1,
        // giving -1.5 + 1.4 + 0.3 = 0.2.
        float dx = -1.5f + 1.4f * float(i % 3) + (i / 3 ? 0.3f : -0.1f), dy = i / 3 ? -0.75f : 0.75f;
        auto* b = Thing("Bubble" + std::to_string(i), Cell(1, 1, dx, dy), kCarriedLayer);
        AddSprite(b, Pic::Shape(110, 110, Pic::Ring(110, 110, 12), {120, 200, 255, 230}, kPpu, 0), 5);
        b->AddComponent<CircleCollider2D>()->set_radius(0.55f);
        b->AddComponent<DemoBubble>();
    }
}

Collider2D_Button* BuildCandy(Scene&) {
    Panel(2, 1, {255, 245, 215, 255});
    auto* candy = Thing("Candy", Cell(2, 1), kPressedLayer);
    // Pixels per unit come from the radius, 220 / 2.2 = 100, so the picture stays as wide as the
    // collider if kCandyRadius changes.
    AddSprite(candy,
              Pic::Shape(220, 220, Pic::Disc(220, 220), {255, 110, 150, 255}, 220 / (kCandyRadius * 2), 8),
              5);
    candy->AddComponent<CircleCollider2D>()->set_radius(kCandyRadius);
    // Returned without Initialize; the driver does that in its Start before it subscribes.
    return candy->AddComponent<Collider2D_Button>();
}

void BuildSwingAndPad(Scene&, SwingAndPad* toys) {
    Panel(3, 1, {230, 250, 225, 255});
    toys->swing = AddSurface<Collider2D_Swing>("SwingSurface", Cell(3, 1), {4.6f, 3.4f});
    auto* windmill = Thing("Windmill", Cell(3, 1), 0);
    for (int i = 0; i < 4; ++i) {
        // Each blade is an empty pivot at the hub, turned by 90 degrees more than the last. Its
        // picture is 1.3 units long and sits 0.65 out along the pivot's own x axis, so its inner
        // end touches the hub and the whole wheel turns with the windmill's transform.
        auto* blade = Thing("Blade", Cell(3, 1), 0, windmill->transform());
        blade->transform()->set_localEulerAngles({0, 0, 90.0f * float(i)});
        auto* picture = Thing("Picture", {}, 0, blade->transform());
        picture->transform()->set_localPosition({0.65f, 0, 0});
        const Color32 colors[] = {
            {250, 110, 90, 255}, {250, 200, 70, 255}, {90, 180, 250, 255}, {120, 210, 110, 255}};
        AddSprite(picture, Pic::Shape(130, 56, Pic::RoundRect(130, 56, 26), colors[i], kPpu, 4), 4);
    }
    AddSprite(Thing("Hub", Cell(3, 1), 0, windmill->transform()), Candy(50, {120, 120, 130, 255}), 6);
    toys->windmill = windmill->transform();

    Panel(2, 2, {250, 230, 245, 255});
    toys->proxy = AddSurface<Collider2D_Proxy>("PadSurface", Cell(2, 2), {4.6f, 3.4f});
    for (int i = 0; i < 16; ++i) {
        auto* dot = Thing("Dot", Cell(2, 2), 0);
        // Hidden at scale 0 until a drag event brings the dot into use.
        dot->transform()->set_localScale({0, 0, 1});
        AddSprite(dot, Candy(36, {200, 120, 220, 255}), 3);
        toys->dots.push_back(dot->transform());
    }
    auto* cursor = Thing("Cursor", Cell(2, 2), 0);
    AddSprite(cursor, Pic::Shape(80, 80, Pic::Ring(80, 80, 8), {160, 80, 200, 255}, kPpu, 0), 5);
    toys->cursor = cursor->transform();
}

// Flowers to plant: a seed bag that hands out copies, a watering can that goes where it is put.
void BuildGarden(Scene&) {
    Panel(0, 2, {235, 250, 215, 255}, 2);
    for (int i = 0; i < 2; ++i) {
        auto* pot =
            Thing("Pot" + std::to_string(i), Cell(0, 2, 3.6f + 2.6f * float(i) - 2.6f, -0.3f), kTargetLayer);
        AddSprite(pot,
                  Pic::Shape(190, 170, Pic::RoundRect(190, 170, 40),
                             i ? Color32{150, 210, 120, 255} : Color32{210, 130, 90, 255}, kPpu, 6),
                  -5);
        pot->AddComponent<BoxCollider2D>()->set_size({1.9f, 1.7f});
        // Only the first pot sets _snapToCenter, so the two pots show both settings side by side.
        pot->AddComponent<DropController>()->_snapToCenter = i == 0;
    }
    auto flower = Pic::Shape(100, 100, Pic::Star(100, 100, 6, 0.6f), {255, 150, 200, 255}, kPpu, 5);
    auto* bag = Thing("SeedBag", Cell(0, 2, -1.2f, 0.5f), kPressedLayer);
    AddSprite(bag, flower, 10);
    bag->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    auto* source = bag->AddComponent<DragController>();
    // The lambda holds its own reference to the flower sprite, so it outlives this function and
    // the copies share one texture. A copy needs kPressedLayer to pass the driver's event mask.
    // Its DragController gets no template, so it is dragged itself rather than handing out more
    // flowers.
    source->_cloneTemplate = {"Flower", [flower](Transform* parent) {
                                  auto* g = Thing("Flower", {}, kPressedLayer, parent);
                                  AddSprite(g, flower, 11);
                                  g->AddComponent<CircleCollider2D>()->set_radius(0.5f);
                                  g->AddComponent<DragController>();
                                  return g;
                              }};
    auto* can = Thing("Can", Cell(0, 2, -1.2f, -0.9f), kPressedLayer);
    AddSprite(can, Candy(90, {90, 170, 240, 255}), 10);
    can->AddComponent<CircleCollider2D>()->set_radius(0.45f);
    can->AddComponent<DragController>()->_endDestroy = false;
}

void BuildUiDog(Scene&, UI::Canvas* canvas) {
    auto* g = GameObject::Create("UiDog", canvas->transform());
    auto* rt = g->AddComponent<UI::RectTransform>();
    rt->Set({1, 0}, {1, 0}, {0.5f, 0}, {-240, 40}, {300, 300});
    auto* graphic = g->AddComponent<UI::SkeletonGraphic>();
    graphic->skeletonDataAsset = Resources::Load<SkeletonDataAsset>("skeletons/Dog");
    graphic->startingAnimation = "menu";
    graphic->meshScale = 55;
    auto* player = g->AddComponent<SkeletonGraphicPlayer>();
    player->_sequence = false;
    player->_animNames = {"menu", "idle", "tap"};
}

void Build(Scene& scene) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // Three rows of 3.6 units make 10.8, twice this value, so the grid fills the height of the
    // view.
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.99f, 0.93f, 0.82f, 1));

    BuildStickers(scene);
    BuildShelf(scene);
    BuildCat(scene);
    BuildTrack(scene);
    BuildFreeDrag(scene);
    BuildBubbles(scene);
    Collider2D_Button* candy = BuildCandy(scene);
    // Made before its cells, because BuildSwingAndPad writes the surfaces, the windmill, the
    // cursor and the dots straight into its fields.
    auto* toys = GameObject::Create("SwingAndPad")->AddComponent<SwingAndPad>();
    BuildSwingAndPad(scene, toys);
    BuildGarden(scene);

    auto* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<UI::Canvas>();
    canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->set_sortingOrder(100);  // over the play area, under the hand
    Panel(3, 2, {240, 228, 210, 255});
    BuildUiDog(scene, canvas);
    auto* focus = CreateTutorialFocus(canvasObject->transform());

    auto* hand = CreateHelpHand();

    // Comes last because it needs the candy, the hand and the focus frame to exist already.
    auto* driver = GameObject::Create("Driver")->AddComponent<ComponentsTestDriver>();
    driver->_candy = candy;
    driver->_hand = hand;
    driver->_focus = focus;
}
}  // namespace

// Build has internal linkage, so this registration is how the rest of the program reaches it.
void RegisterComponentsTestScene() { SceneRegistry::Register(kComponentsTestScene, Build); }

}  // namespace Pigmo::Minigames::Components
