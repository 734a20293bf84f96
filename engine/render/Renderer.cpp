/*
 * Keeps the app's live renderers in creation order and the drawing settings they have in common.
 * Setters store a value and mark RenderChanges, whose stamp feeds the signature that decides
 * whether the screen is recomposited. Draws read the settings back through drawState.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

#include "engine/app/App.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/Rendering.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// The current app's live renderers, in creation order.
struct RendererRegistry {
    std::vector<Renderer*> all;
};
std::vector<Renderer*>& registry() {
    return App::Current().System<RendererRegistry>([] { return std::make_shared<RendererRegistry>(); })->all;
}
}  // namespace

Renderer::Renderer() {
    registry().push_back(this);
    RenderChanges::Mark();
}

void Renderer::LookChanged() {
    ++_lookVersion;
    const GameObject* g = gameObject();
    // On a tracked layer the new version alone alters the key TrackMoves compares, so only the
    // renderer's rectangles are redrawn; a mark would recomposite the whole screen.
    if (!g || !Rendering::TracksLayerNow(g->layer())) RenderChanges::Mark();
}

Renderer::~Renderer() {
    auto& r = registry();
    // Erasing in place keeps creation order. The app current here must be the one the renderer was
    // created under, or find returns end.
    r.erase(std::find(r.begin(), r.end(), this));
    RenderChanges::Mark();
}

const std::vector<Renderer*>& Renderer::All() { return registry(); }

const MaterialPtr& Renderer::sharedMaterial() const {
    if (_instance) return _instance;
    return _shared ? _shared : Material::DefaultSprite();
}

void Renderer::set_sharedMaterial(MaterialPtr m) {
    _shared = std::move(m);
    // An own instance hides the shared material, so it must go for the new one to show.
    _instance.reset();
    RenderChanges::Mark();
}

const MaterialPtr& Renderer::material() {
    if (!_instance) {
        _instance = std::make_shared<Material>(*(_shared ? _shared : Material::DefaultSprite()));
        _instance->set_name(_instance->name() + " (Instance)");
    }
    return _instance;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = std::make_unique<MaterialPropertyBlock>(block);
    RenderChanges::Mark();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = _block ? *_block : MaterialPropertyBlock{};
}

void Renderer::set_sortingLayerID(int id) {
    _sortingLayerID = id;
    RenderChanges::Mark();
}
std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(_sortingLayerID); }
void Renderer::set_sortingLayerName(const std::string& name) {
    set_sortingLayerID(SortingLayer::NameToID(name));
}
void Renderer::set_sortingOrder(int order) {
    _sortingOrder = order;
    RenderChanges::Mark();
}
void Renderer::set_maskInteraction(SpriteMaskInteraction m) {
    _maskInteraction = m;
    RenderChanges::Mark();
}

DrawState Renderer::drawState() const {
    DrawState s;
    // Borrowed pointers: the state is good only until this renderer's material or block is
    // replaced.
    s.material = sharedMaterial().get();
    s.block = propertyBlock();
    s.mask = _maskInteraction;
    return s;
}

Bounds TransformRectBounds(const Matrix4x4& m, Rect r) {
    Vector3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                    m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
    // Starts from a corner, not the origin, which may lie outside the box. Turning x 0..2, y 0..1
    // by 90 degrees counterclockwise gives x -1..0, y 0..2, so two opposite corners would not do
    // for every angle.
    Bounds b(c[0], {});
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

}  // namespace Engine
