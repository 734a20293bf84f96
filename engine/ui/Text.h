#pragma once
// A text label: UTF-8 text laid out in its rect (TextLayout.h) with a font (the default DejaVu
// Sans unless one is set), a size in canvas units, alignment, wrapping, best fit and the graphic's
// color.
// The label is rasterised at the size it shows on its target into one 8-bit coverage texture,
// drawn as one tinted quad through the ordinary kernels, and made again only when its text,
// settings, font or on-target size change: a still label costs one quad per composite and no
// glyph work. An unrotated label is placed on whole pixels so it stays sharp.

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine::UI {

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    // Malformed UTF-8 is shown with U+FFFD in place of the bad bytes.
    void set_text(std::string value);
    // Null means the default font.
    const FontPtr& font() const { return _font; }
    void set_font(FontPtr f);
    int fontSize() const { return _fontSize; }
    void set_fontSize(int size);
    TextAnchor alignment() const { return _alignment; }
    void set_alignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return _horizontal; }
    void set_horizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return _vertical; }
    void set_verticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return _lineSpacing; }
    void set_lineSpacing(float s);
    // Best fit: the text shrinks from its size, down to the least size, until every word stays
    // whole and every line fits the rect.
    bool resizeTextForBestFit() const { return _bestFit; }
    void set_resizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return _minSize; }
    void set_resizeTextMinSize(int size);

    // The layout in canvas units of the rect at 1 pixel a unit (caret placement, tests).
    TextLayout Layout();
    // Where the caret before byte `index` stands: its foot on the baseline's descender line and
    // its height, in the rect's local units.
    void CaretRect(size_t index, Vector2& bottom, float& height);

    void Draw(RenderPass& pass, float alpha, const RectInt* clip) override;
    bool DrawsWithinRect() const override { return false; }  // glyphs may overhang

    // The coverage texture of the last draw (null before it, or when nothing shows), for tests.
    const TexturePtr& renderedTexture() const { return _texture; }
    // How often the label was rasterised, for tests of the cache.
    int rasterCount() const { return _rasterCount; }

private:
    Font* ResolveFont();
    void Changed();
    void Rasterize(Font& font, int pixelSize, int minPixelSize, int width, int height);

    std::string _text;
    FontPtr _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode _vertical = VerticalWrapMode::Truncate;
    float _lineSpacing = 1;
    bool _bestFit = false;
    int _minSize = 10;

    // The cached raster and what it was made for.
    bool _dirty = true;
    int _cachedPixelSize = 0, _cachedWidth = 0, _cachedHeight = 0;
    const Font* _cachedFont = nullptr;
    TexturePtr _texture;
    int _inkLeft = 0, _inkTop = 0;  // texture's top-left corner in box pixels
    int _rasterCount = 0;
    float _drawScale = 1;  // target pixels per local unit at the last draw
};

}  // namespace Engine::UI
