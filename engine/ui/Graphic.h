#pragma once
// Drawable UI elements on a canvas. A graphic fills its rect transform with its color (times the
// canvas groups' alpha and its selectable's transition tint), and is a raycast target unless
// told otherwise. Image draws a sprite, whole or filled (horizontally from the left, or radially
// clockwise from the top) by fillAmount; RawImage draws a texture's uv rectangle.

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Canvas;

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void set_color(Color c);
    bool raycastTarget = true;
    const MaterialPtr& material() const { return _material; }
    void set_material(MaterialPtr m);
    // Multiplied into the color by buttons and toggles (pressed, disabled).
    Color tintMultiplier() const { return _tint; }
    void set_tintMultiplier(Color c);

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Draws into the pass with the canvas groups' alpha and the masks' clip already worked out.
    virtual void Draw(RenderPass& pass, float alpha, const RectInt* clip);
    // Whether every pixel Draw writes lies inside the rect (a partial redraw skips the graphic
    // when its rect misses the redrawn area).
    virtual bool DrawsWithinRect() const { return true; }
    // Whether the graphic takes a raycast at this world point (its rect by default).
    virtual bool Raycast(Vector3 world) const;

protected:
    // The texture and uv rectangle of a quad draw.
    virtual const TexturePtr* QuadTexture(Rect& uv) const;
    DrawState StateFor(const RectInt* clip, MaterialPropertyBlock& block, const TexturePtr* tex) const;
    Color DrawColor(float alpha) const;

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    MaterialPtr _material;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Radial360 };

class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return _sprite; }
    void set_sprite(SpritePtr s);
    ImageType type() const { return _type; }
    void set_type(ImageType t);
    FillMethod fillMethod() const { return _fillMethod; }
    void set_fillMethod(FillMethod m);
    float fillAmount() const { return _fill; }
    void set_fillAmount(float f);

    void Draw(RenderPass& pass, float alpha, const RectInt* clip) override;

protected:
    const TexturePtr* QuadTexture(Rect& uv) const override;

private:
    SpritePtr _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fill = 1;
};

class RawImage : public Graphic {
public:
    const TexturePtr& texture() const { return _texture; }
    void set_texture(TexturePtr t);
    Rect uvRect() const { return _uv; }
    void set_uvRect(Rect r);

protected:
    const TexturePtr* QuadTexture(Rect& uv) const override;

private:
    TexturePtr _texture;
    Rect _uv{0, 0, 1, 1};
};

}  // namespace Engine::UI
