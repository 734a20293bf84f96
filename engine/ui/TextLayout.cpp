/*
 * Turns a string into placed glyphs, lines and caret stops for one box, and searches for a smaller
 * size when best fit asks for it. LayoutText calls LayoutAtSize once per size tried, and each call
 * works from scratch: it decodes the text into items, cuts the items into raw lines, decides how
 * many lines to keep, then places them. Truncation drops glyphs and lines but not caret stops, so
 * a caret in hidden text still has a position. The fits flag, cleared along the way, is what
 * steers the size search.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace Engine::UI {

namespace {

// One decoded code point with its byte offset in the source. The glyph is null for a newline only,
// so code that reads it must stay within a line's begin and end.
struct Item {
    char32_t cp;
    size_t byte;
    int advance;
    const Glyph* glyph;
};

struct RawLine {
    size_t begin, end;  // items, newline excluded
    bool newline;       // items[end] is the newline that ended it
    int width;          // trailing spaces not counted
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }

// The result is negative when the line is wider than the box: a box of 100 and a line of 120 give
// -10 centred and -20 right-aligned.
int AlignX(TextAnchor a, int boxWidth, int lineWidth) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return (boxWidth - lineWidth) / 2;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return boxWidth - lineWidth;
        default:
            return 0;
    }
}

}  // namespace

// Stops are stored in ascending byte order, so the first match is the nearest one. An offset
// inside a multi-byte sequence, or on a skipped "\r", moves on to the next stop, and one past the
// end gets the last.
CaretStop TextLayout::CaretAt(size_t byte) const {
    for (const CaretStop& c : carets)
        if (c.byte >= byte) return c;
    return carets.empty() ? CaretStop{} : carets.back();
}

namespace {
TextLayout LayoutAtSize(Font& font, std::string_view text, const TextSettings& s) {
    TextLayout out;
    int px = std::clamp(s.pixelSize, 1, 512);
    out.pixelSize = px;
    out.metrics = font.Metrics(px);
    // Negative spacing becomes 0, which stacks the lines on one baseline; NaN or infinity falls
    // back to 1.
    float spacing = std::isfinite(s.lineSpacing) ? std::max(0.0f, s.lineSpacing) : 1.0f;
    out.lineStep = int(std::lround(float(out.metrics.lineHeight) * spacing));

    std::vector<Item> items;
    items.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        char32_t cp = Utf8::Next(text, i);
        if (cp == '\r') continue;  // "\r\n" is one break; a lone "\r" adds nothing
        if (cp == '\n') {
            items.push_back({cp, at, 0, nullptr});
            continue;
        }
        // A tab borrows the space's glyph and advance but keeps its own code point. The glyph's
        // address is stored, so it has to stay valid while later glyphs are fetched.
        const Glyph& g = font.GetGlyph(cp == '\t' ? U' ' : cp, px);
        items.push_back({cp, at, g.advance, &g});
    }

    // Break into lines.
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<RawLine> raw;
    size_t i = 0;
    while (true) {
        size_t begin = i, lastBreak = begin;
        int x = 0;
        while (i < items.size() && items[i].cp != '\n') {
            const Item& it = items[i];
            // Spaces never trigger a break, so they hang past the edge. Requiring i > begin puts
            // at least one item on every line; without it a box narrower than one letter would
            // loop forever. With width 50 and advances of 10, "abcd efg" breaks at "e", since 50 +
            // 10 > 50.
            if (wrap && !IsSpace(it.cp) && i > begin && x + it.advance > s.width) {
                if (lastBreak > begin)
                    i = lastBreak;
                else
                    out.fits = false;  // a word wider than the box breaks between letters
                break;
            }
            x += it.advance;
            ++i;
            if (IsSpace(it.cp)) lastBreak = i;
        }
        bool newline = i < items.size() && items[i].cp == '\n';
        size_t end = i;
        int width = 0;
        size_t trimmed = end;
        while (trimmed > begin && IsSpace(items[trimmed - 1].cp)) --trimmed;
        for (size_t k = begin; k < trimmed; ++k) width += items[k].advance;
        if (width > s.width) out.fits = false;
        raw.push_back({begin, end, newline, width});
        if (newline) ++i;
        // Text that is empty still yields one empty line here, so raw.back() below is valid.
        if (i >= items.size() && !newline && end == items.size()) break;
        if (i >= items.size() && newline) {
            // A final newline opens one empty line.
            raw.push_back({i, i, false, 0});
            break;
        }
    }
    out.totalLines = int(raw.size());

    // Keep what fits, then place the block.
    const FontMetrics& m = out.metrics;
    // The last line adds only ascender and descender, not a full step: with step 20, ascender 15
    // and descender 4, three lines take 59 pixels and two take 39.
    auto blockHeight = [&](int n) { return (n - 1) * out.lineStep + m.ascender + m.descender; };
    int keep = int(raw.size());
    if (blockHeight(keep) > s.height) out.fits = false;
    if (s.verticalOverflow == VerticalWrapMode::Truncate)
        while (keep > 1 && blockHeight(keep) > s.height) --keep;
    // Placed from the kept lines only. It goes negative when they are taller than the box, so a
    // middle block then spills over both top and bottom.
    int top = 0;
    switch (s.alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            top = (s.height - blockHeight(keep)) / 2;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            top = s.height - blockHeight(keep);
            break;
        default:
            break;
    }

    int inkL = INT_MAX, inkT = INT_MAX, inkR = INT_MIN, inkB = INT_MIN;
    for (size_t li = 0; li < raw.size(); ++li) {
        const RawLine& r = raw[li];
        int baseline = top + m.ascender + int(li) * out.lineStep;
        int x0 = AlignX(s.alignment, s.width, r.width);
        bool kept = int(li) < keep;
        TextLine line{out.glyphs.size(), out.glyphs.size(), x0, r.width, baseline};
        int pen = x0;
        for (size_t k = r.begin; k < r.end; ++k) {
            const Item& it = items[k];
            // Recorded for dropped lines too, with baselines that carry on below the kept ones.
            out.carets.push_back({it.byte, pen, baseline});
            if (kept) {
                out.glyphs.push_back({it.glyph, it.cp, pen, baseline});
                const Glyph& g = *it.glyph;
                if (g.width > 0 && g.height > 0) {
                    inkL = std::min(inkL, pen + g.left), inkR = std::max(inkR, pen + g.left + g.width);
                    inkT = std::min(inkT, baseline - g.top),
                    inkB = std::max(inkB, baseline - g.top + g.height);
                }
            }
            pen += it.advance;
        }
        if (r.newline) out.carets.push_back({items[r.end].byte, pen, baseline});
        if (kept) {
            line.endGlyph = out.glyphs.size();
            out.lines.push_back(line);
        }
    }
    // The end stop counts trailing spaces, which the line width leaves out, so the caret moves as
    // spaces are typed.
    if (raw.back().end == items.size()) {
        const RawLine& last = raw.back();
        int pen = AlignX(s.alignment, s.width, last.width);
        for (size_t k = last.begin; k < last.end; ++k) pen += items[k].advance;
        out.carets.push_back({text.size(), pen, top + m.ascender + int(raw.size() - 1) * out.lineStep});
    }
    if (inkL < inkR) out.inkLeft = inkL, out.inkTop = inkT, out.inkRight = inkR, out.inkBottom = inkB;
    return out;
}
}  // namespace

TextLayout LayoutText(Font& font, std::string_view text, const TextSettings& s) {
    TextLayout best = LayoutAtSize(font, text, s);
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
    const int least = std::clamp(s.minPixelSize, 1, std::max(1, s.pixelSize));
    if (!s.bestFit || best.fits || best.pixelSize <= least) return best;
    // The largest size that fits: fitting only gets easier as the size shrinks.
    TextSettings t = s;
    int lo = least, hi = best.pixelSize - 1;
    t.pixelSize = lo;
    TextLayout smallest = LayoutAtSize(font, text, t);
    // Nothing in the range fits, so the least size is returned with its fits flag false.
    if (!smallest.fits) return smallest;
    best = std::move(smallest);
    while (lo < hi) {
        // Throughout, best is the layout at lo, which fits. Rounding up makes lo = mid progress
        // when hi is lo + 1. From size 14 with least 10, lo is 10 and hi 13: 12 is tried, and if
        // it fits, 13.
        int mid = (lo + hi + 1) / 2;
        t.pixelSize = mid;
        TextLayout l = LayoutAtSize(font, text, t);
        if (l.fits) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace Engine::UI
