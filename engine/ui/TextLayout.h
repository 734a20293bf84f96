#pragma once
// Lays UTF-8 text out in a box, in whole pixels of one font size: lines break at "\n" and, when
// wrapping, before a word that would cross the right edge (a word wider than the box breaks
// between letters; spaces at a break hang past the edge). Lines are aligned left, centre or right
// (trailing spaces not counted) and the block top, middle or bottom. With vertical truncation only
// the lines that fit in the height are kept, but never fewer than one, so a label whose box is a
// little short still shows. With best fit the size shrinks, down to a least one, until every word
// stays whole and every line fits the box; the layout says whether it fits at the size it took.
// Coordinates: x right and y down from the box's top-left corner.

#include <string_view>
#include <vector>

#include "engine/ui/Font.h"

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int pixelSize = 14;
    int width = 0, height = 0;  // the box in pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool bestFit = false;
    int minPixelSize = 10;  // best fit's smallest size
};

struct PlacedGlyph {
    const Glyph* glyph = nullptr;  // owned by the font's cache
    char32_t codePoint = 0;
    int x = 0, baseline = 0;  // pen position
};

struct TextLine {
    size_t firstGlyph = 0, endGlyph = 0;  // into TextLayout::glyphs (newlines excluded)
    int x = 0, width = 0, baseline = 0;
};

// Where a caret before a code point (or at the end) stands.
struct CaretStop {
    size_t byte = 0;
    int x = 0, baseline = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // the kept lines' glyphs, spaces included
    std::vector<TextLine> lines;      // kept lines
    std::vector<CaretStop> carets;    // one per code point and one at the end, every line
    FontMetrics metrics;
    int lineStep = 0;
    int pixelSize = 0;   // the size laid out (smaller than asked under best fit)
    int totalLines = 0;  // before truncation
    // Every word whole on its line, every line within the box's width and all within its height.
    bool fits = true;
    // Ink bounds of the drawn glyphs; empty when nothing is drawn.
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    bool hasInk() const { return inkRight > inkLeft && inkBottom > inkTop; }
    // The caret stop at or after a byte offset.
    CaretStop CaretAt(size_t byte) const;
};

TextLayout LayoutText(Font& font, std::string_view utf8, const TextSettings& settings);

}  // namespace Engine::UI
