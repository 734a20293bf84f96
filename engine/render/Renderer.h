#pragma once
// Base of everything a camera draws. A renderer has a shared material (the default sprite
// material unless set) and an own instance copied on the first call to material(), an optional
// property block that overrides material values for this renderer only, a sorting layer and
// order, and a sprite-mask interaction. Cameras draw visible renderers sorted by sorting layer,
// order in layer, then farther z first, then creation order.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Component.h"

namespace Engine {

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    const MaterialPtr& sharedMaterial() const;
    void set_sharedMaterial(MaterialPtr m);
    // This renderer's own copy of its material, made on first request.
    const MaterialPtr& material();
    void set_material(MaterialPtr m) { set_sharedMaterial(std::move(m)); }

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return _block && !_block->isEmpty(); }
    const MaterialPropertyBlock* propertyBlock() const { return HasPropertyBlock() ? _block.get() : nullptr; }

    int sortingLayerID() const { return _sortingLayerID; }
    void set_sortingLayerID(int id);
    std::string sortingLayerName() const;
    void set_sortingLayerName(const std::string& name);
    int sortingOrder() const { return _sortingOrder; }
    void set_sortingOrder(int order);

    SpriteMaskInteraction maskInteraction() const { return _maskInteraction; }
    void set_maskInteraction(SpriteMaskInteraction m);

    // World-space bounds; cameras skip renderers whose bounds miss their view.
    virtual Bounds bounds() const = 0;
    // Draws into the pass. Called only while active and enabled.
    virtual void Render(RenderPass& pass) = 0;
    // Called once for each camera about to draw this renderer.
    virtual void OnWillRenderObject() {}
    // Sprite masks draw into the pass's mask before everything else.
    virtual bool isMask() const { return false; }

    // Live renderers in creation order (all scenes; cameras filter by activity and layer).
    static const std::vector<Renderer*>& All();

    // Counts changes of how the renderer looks (its sprite, colour, flips, size).
    uint64_t lookVersion() const { return _lookVersion; }

protected:
    DrawState drawState() const;
    // A change of look: on a tracked layer it shows as damage where the renderer is, as a move
    // does; elsewhere the screen recomposites.
    void LookChanged();

private:
    MaterialPtr _shared;
    MaterialPtr _instance;
    std::unique_ptr<MaterialPropertyBlock> _block;
    int _sortingLayerID = 0;
    int _sortingOrder = 0;
    SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
    uint64_t _lookVersion = 0;
};

// World bounds of a local rectangle placed by a matrix (the box around its four corners).
Bounds TransformRectBounds(const Matrix4x4& localToWorld, Rect local);

}  // namespace Engine
