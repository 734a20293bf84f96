#pragma once
// A text label in the scene, outside any canvas: UTF-8 text drawn on its object's transform and
// sorted with the sprites (sorting layer, order, depth). `characterSize` is the font's pixel size
// expressed in world units, so a label keeps its size on every screen; the ink of the text is
// centred on the object's origin, lines aligned left, centre or right among themselves. The
// label is rasterised at the size it shows on its target into one 8-bit coverage texture, tinted
// by `color` (alpha included, so it fades like a sprite), and made again only when its text,
// font or on-target size change. An unrotated label is placed on whole pixels so it stays sharp.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class TextRenderer : public Renderer {
public:
    const std::string& text() const { return _text; }
    // Malformed UTF-8 is shown with U+FFFD in place of the bad bytes.
    void set_text(std::string value);
    // Null means the default font.
    const UI::FontPtr& font() const { return _font; }
    void set_font(UI::FontPtr f);
    float characterSize() const { return _characterSize; }
    // Non-finite or non-positive sizes are ignored.
    void set_characterSize(float size);
    UI::TextAnchor alignment() const { return _alignment; }
    void set_alignment(UI::TextAnchor a);
    Color color() const { return _color; }
    void set_color(Color c);

    // The ink box in local units around the origin; empty when nothing shows.
    Rect localRect();
    Bounds bounds() const override;
    void Render(RenderPass& pass) override;

    // The coverage texture of the last draw (null before it, or when nothing shows), for tests.
    const TexturePtr& renderedTexture() const { return _texture; }
    int rasterCount() const { return _rasterCount; }

private:
    UI::Font* ResolveFont();
    void Changed();
    void Rasterize(UI::Font& font, int pixelSize);
    void Measure();

    std::string _text;
    UI::FontPtr _font;
    float _characterSize = 1;
    UI::TextAnchor _alignment = UI::TextAnchor::MiddleCenter;
    Color _color = Color::white();

    bool _dirty = true, _measured = false;
    Rect _localInk;  // ink box in local units, measured at a reference size
    int _cachedPixelSize = 0;
    const UI::Font* _cachedFont = nullptr;
    TexturePtr _texture;
    int _inkWidth = 0, _inkHeight = 0;
    int _rasterCount = 0;
};

}  // namespace Engine
