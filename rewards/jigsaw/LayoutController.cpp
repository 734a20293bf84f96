/*
 * Builds the jigsaw board from templates, gives facing cell sides matching shapes, and shows,
 * fades or removes the result. Initialize copies the material and calls Generate, which fills the
 * cell grid, places slots and pieces and assigns side meshes. The pieces are initialized only
 * afterwards, because they scale those meshes and map them by their board position. Later calls
 * reach the cells through GetPairs, which lists the same grid.
 */
#include "rewards/jigsaw/LayoutController.h"

#include <algorithm>

#include "core/asyncs/TweenPromiseExtension.h"
#include "core/collections/ListExtension.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "rewards/jigsaw/DragController.h"
#include "rewards/jigsaw/DropController.h"

namespace Pigmo::Minigames::Rewards {

using Engine::Vector2;
using Engine::Vector3;
using Tavo::Core::Asyncs::Promise;

namespace {

// Returns null after logging when the template is unset, gives no object, or gives one lacking the
// component C; callers must cope with null. In the last case the new object is destroyed, so it
// does not linger under the parent.
template <class C>
C* MakeFrom(const Engine::Template& templ, Engine::Transform* parent, const char* what,
            const Engine::Object* sender) {
    Engine::GameObject* g = templ ? Engine::App::Current().Instantiate(templ, parent) : nullptr;
    C* c = g ? g->GetComponent<C>() : nullptr;
    if (!c) {
        Engine::Log::Error(std::string("[LayoutController] the ") + what + " template '" + templ.address +
                               "' made no " + what,
                           sender);
        if (g) Engine::Destroy(g);
    }
    return c;
}

void Place(Engine::Component* c, Vector3 localPosition, Vector2 size) {
    c->transform()->set_localPosition(localPosition);
    if (auto* box = c->GetComponent<Engine::BoxCollider2D>()) box->set_size(size);
}

}  // namespace

void LayoutController::Initialize(Engine::Vector2Int size, Vector2 cameraSize) {
    _puzzleSize = size;
    // Fading changes this material's colour, so the board works on a copy and leaves the
    // designer's material as it was.
    _material = _sharedMaterial ? std::make_shared<Engine::Material>(*_sharedMaterial)
                                : Engine::Material::Create("Sprites/Default");
    Generate(cameraSize);
    int columns = _puzzleSize.x, rows = _puzzleSize.y;
    // Boards with few cells have large pieces, so they shrink more in the tray. With the default
    // 0.225, a 2 x 2 board gives 0.45, a 5 x 4 board min(1.125, 0.9, 1) = 0.9, and larger boards
    // stop at full size.
    float s = std::min({_reducingKoeff * float(columns), _reducingKoeff * float(rows), 1.0f});
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            DragDropPairPtr pair = _dragDropControllers(j, i);
            if (!pair) continue;
            int id = i * columns + j;
            if (pair->_dropController) pair->_dropController->Initialize(id);
            if (DragController* piece = pair->_dragController.get()) {
                piece->Initialize(id, _material, {s, s, 1}, _partSize, cameraSize);
                // The shift must follow Initialize: texture coordinates come from the local
                // position, and a piece moved first would be mapped 40 units off its place in the
                // picture.
                Vector3 p = piece->transform()->localPosition();
                piece->transform()->set_localPosition({p.x + kOutOfView, p.y, p.z});
            }
        }
    for (auto& frame : {_frame1SpriteRenderer, _frame2SpriteRenderer})
        if (frame) {
            // Only alpha is cleared, so ShowFrame can later fade the frame in with its own colour.
            Engine::Color c = frame->color();
            frame->set_color({c.r, c.g, c.b, 0});
        }
}

void LayoutController::Generate(Vector2 cameraSize) {
    int columns = _puzzleSize.x, rows = _puzzleSize.y;
    _physicalSize = _maxPhysicalSize;
    float W = _physicalSize.x, H = _physicalSize.y;
    _partSize = columns > 0 && rows > 0 ? Vector2{W / float(columns), H / float(rows)} : Vector2{};
    float w = _partSize.x, h = _partSize.y, cw = cameraSize.x, ch = cameraSize.y;

    if (_backMeshFilter) {
        const Engine::MeshPtr& back = _backMeshFilter->mesh();
        back->vertices = {{-W / 2, -H / 2, 0}, {W / 2, -H / 2, 0}, {-W / 2, H / 2, 0}, {W / 2, H / 2, 0}};
        // The corners run bottom left, bottom right, top left, top right, and these two triangles
        // join them into a quad. A mesh that already has triangles keeps them.
        if (back->triangles.empty()) back->triangles = {0, 2, 1, 2, 3, 1};
        back->uv.clear();
        for (const Vector3& v : back->vertices)
            back->uv.push_back(cw > 0 && ch > 0 ? Vector2{(cw / 2 + v.x) / cw, (ch / 2 + v.y) / ch}
                                                : Vector2{});
        back->RecalculateBounds();
        back->MarkChanged();
    }
    if (_frame1SpriteRenderer) _frame1SpriteRenderer->set_size({W + kFrame1Margin, H + kFrame1Margin});
    if (_frame2SpriteRenderer) _frame2SpriteRenderer->set_size({W + kFrame2Margin, H + kFrame2Margin});

    _dragDropControllers = ClampedMap<DragDropPairPtr>(columns, rows);
    if (rows < 1) return;
    // Scales a sprite 10.24 units wide and high to exactly one cell. A 2 x 2 board on 20 x 14
    // units gives about 0.98 by 0.68.
    Vector3 spriteScale{W / kSpriteCellSize / float(columns), H / kSpriteCellSize / float(rows), 1};
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            auto pair = std::make_shared<DragDropPair>();
            pair->_index = j + i * columns;
            _dragDropControllers.Set(j, i, pair);
            // Cell centres on a board centred at the origin, with row 0 at the top. On a 20 x 14
            // board of 2 x 2 cells, column 0 row 0 lies at (-5, 3.5) and column 1 row 1 at (5,
            // -3.5).
            Vector3 at{w * float(j) + w / 2 - W / 2, H / 2 - h / 2 - h * float(i), 1};
            auto* slot = MakeFrom<DropController>(_dropPartTemplate, _dropsRoot.get(), "slot", this);
            auto* piece = MakeFrom<DragController>(_dragPartTemplate, _dragsRoot.get(), "piece", this);
            if (slot) Place(slot, at, _partSize);
            if (piece) Place(piece, at, _partSize);
            pair->_dragController = piece;
            pair->_dropController = slot;
            if (piece && piece->EdgeRoot()) piece->EdgeRoot()->set_localScale(spriteScale);
            if (slot && slot->OutlineRoot()) slot->OutlineRoot()->set_localScale(spriteScale);
            if (slot && slot->HintRoot()) slot->HintRoot()->set_localScale(spriteScale);
        }
    // Every inner edge is met twice, once from each cell; the later call decides its joint.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            DragDropPairPtr pair = _dragDropControllers(j, i);
            // The numbers are the neighbour's side, this cell's side, then the first mesh index of
            // each, which is side x 3. The upper neighbour joins with its bottom (1, from 3) to
            // this cell's top (0, from 0). Outside the grid the lookup gives null, which makes the
            // side straight. This needs a second pass because neighbours to the right and below
            // must already exist.
            SetupDragDropControllers(_dragDropControllers(j, i - 1), pair, 1, 0, 3, 0);
            SetupDragDropControllers(_dragDropControllers(j, i + 1), pair, 0, 1, 0, 3);
            SetupDragDropControllers(_dragDropControllers(j - 1, i), pair, 3, 2, 9, 6);
            SetupDragDropControllers(_dragDropControllers(j + 1, i), pair, 2, 3, 6, 9);
        }
}

void LayoutController::SetupDragDropControllers(const DragDropPairPtr& neighbour, const DragDropPairPtr& pair,
                                                int neighbourSide, int side, int neighbourOffset,
                                                int offset) {
    if (!pair) return;
    if (!neighbour) {
        SetupDragDropController(*pair, side, offset, 0);
        return;
    }
    // One draw sets both facing sides, so they stay complementary even when the edge is visited
    // again and the joint is redrawn.
    bool neighbourTab = Engine::Random::value() >= 0.5f;
    SetupDragDropController(*neighbour, neighbourSide, neighbourOffset, neighbourTab ? 1 : 2);
    SetupDragDropController(*pair, side, offset, neighbourTab ? 2 : 1);
}

void LayoutController::SetupDragDropController(const DragDropPair& pair, int side, int offset, int shape) {
    if (side < 0 || side >= DragController::kSides || shape < 0 || shape >= kShapes || offset + shape < 0 ||
        offset + shape >= kMeshes) {
        Engine::Log::Error("[LayoutController] no side " + std::to_string(side) + " shape " +
                               std::to_string(shape) + " at mesh " + std::to_string(offset + shape),
                           this);
        return;
    }
    size_t k = size_t(side);
    if (DragController* piece = pair._dragController.get()) {
        // Offset plus shape picks the mesh: a left side (6) with shape 2 uses mesh 8. Sprites
        // depend on the shape alone.
        const Engine::MeshPtr& mesh = _puzzlePartMeshes[size_t(offset + shape)];
        if (auto& f = piece->MeshFilters()[k]) f->set_sharedMesh(mesh);
        if (auto& f = piece->ShadowMeshFilters()[k]) f->set_sharedMesh(mesh);
        if (auto& r = piece->EdgeSpriteRenderers()[k]) r->set_sprite(_puzzlePartEdgeSprites[size_t(shape)]);
    }
    if (DropController* slot = pair._dropController.get()) {
        if (auto& r = slot->OutlineSpriteRenderers()[k])
            r->set_sprite(_puzzlePartOutlineSprites[size_t(shape)]);
        if (auto& r = slot->HintSpriteRenderers()[k]) r->set_sprite(_puzzlePartHintSprites[size_t(shape)]);
    }
}

void LayoutController::DeInitialize() {
    // The piece is handled before its slot, because a placed piece is a child of that slot.
    for (auto& pair : GetPairs()) {
        if (auto& piece = pair->_dragController) {
            piece->DeInitialize();
            Engine::Destroy(piece->gameObject());
        }
        if (auto& slot = pair->_dropController) Engine::Destroy(slot->gameObject());
    }
}

Promise<> LayoutController::ShowBack() {
    if (_backMeshFilter) _backMeshFilter->gameObject()->SetActive(true);
    // The slots all start in one pass and only the last promise is awaited, which relies on their
    // animations taking equally long. Without slots the promise stays empty and the method
    // finishes at once.
    Promise<> last;
    for (auto& pair : GetPairs())
        if (auto& slot = pair->_dropController) last = slot->Show();
    if (last) co_await last;
}

Promise<> LayoutController::HideBack() {
    if (_backMeshFilter) _backMeshFilter->gameObject()->SetActive(false);
    for (auto& pair : GetPairs()) {
        DropController* slot = pair->_dropController.get();
        if (!slot) continue;
        // A placed piece hangs under its slot: it moves back under the pieces' root first, so it
        // fades out with the others instead of vanishing with its slot.
        if (DragController* piece = pair->_dragController.get())
            if (piece->transform()->IsChildOf(slot->transform()) && _dragsRoot)
                piece->transform()->SetParent(_dragsRoot.get(), true);
        slot->gameObject()->SetActive(false);
    }
    co_return;
}

Promise<> LayoutController::HideDrags() {
    // The list is a local copy holding shared pointers, so the pairs outlive the wait below even
    // if the grid is rebuilt meanwhile. The tween's callbacks likewise hold the material itself
    // and not this controller.
    auto pairs = GetPairs();
    if (_material) {
        Engine::MaterialPtr material = _material;
        // The edge lines have sprites of their own: they fade alongside the shared material.
        for (auto& pair : pairs)
            if (DragController* piece = pair->_dragController.get())
                for (auto& edge : piece->EdgeSpriteRenderers())
                    if (edge) Engine::Tweens::Fade(edge.get(), 0.0f, kFadeDuration);
        auto tween = Engine::Tweens::To([material] { return material->color(); },
                                        [material](Engine::Color c) { material->set_color(c); },
                                        Engine::Color(1, 1, 1, 0), kFadeDuration);
        co_await Tavo::Core::Asyncs::TweenPromiseExtension::ToPromise(tween);
    }
    // Pieces are switched off only after the fade has ended; without a material there is no fade
    // and they vanish immediately.
    for (auto& pair : pairs)
        if (auto& piece = pair->_dragController) piece->gameObject()->SetActive(false);
}

void LayoutController::FadeFrames(float alpha) {
    for (auto& frame : {_frame1SpriteRenderer, _frame2SpriteRenderer})
        if (frame) Engine::Tweens::Fade(frame.get(), alpha, kFadeDuration);
}

void LayoutController::ShowFrame() { FadeFrames(1); }
void LayoutController::HideFrame() { FadeFrames(0); }

std::vector<DragDropPairPtr> LayoutController::GetPairs() const {
    std::vector<DragDropPairPtr> out;
    for (int i = 0; i < _dragDropControllers.height(); ++i)
        for (int j = 0; j < _dragDropControllers.width(); ++j)
            if (auto pair = _dragDropControllers(j, i)) out.push_back(pair);
    return out;
}

std::vector<DragDropPairPtr> LayoutController::GetPairsShuffled() const {
    auto out = GetPairs();
    // Shuffles the returned list only; the grid keeps its order.
    Tavo::Core::Collections::ListExtension::Shuffle(out);
    return out;
}

}  // namespace Pigmo::Minigames::Rewards
