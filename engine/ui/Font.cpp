/*
 * Opens font bytes with FreeType and serves metrics and glyph bitmaps from caches keyed by pixel
 * size. FromBytes does the opening and throws on failure; FromAsset and LoadFile wrap it, log the
 * error and return null. On a cache miss, Metrics and GetGlyph go through SelectSize, because the
 * one face holds a single current size.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"

namespace Engine::UI {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, because closing the library also destroys its faces. The null checks
    // cover a font whose opening failed partway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because deleting the unique_ptr needs the complete Impl type.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<Font> font(new Font());
    font->_impl = std::make_unique<Impl>();
    font->_name = std::move(name);
    font->_bytes = std::move(bytes);
    if (FT_Init_FreeType(&font->_impl->library) != 0)
        throw std::runtime_error("Font '" + font->_name + "': FreeType failed to start");
    if (font->_bytes.empty() || FT_New_Memory_Face(font->_impl->library, font->_bytes.data(),
                                                   FT_Long(font->_bytes.size()), 0, &font->_impl->face) != 0)
        throw std::runtime_error("Font '" + font->_name + "': not a font file FreeType can read (" +
                                 std::to_string(font->_bytes.size()) + " bytes)");
    FT_Select_Charmap(font->_impl->face, FT_ENCODING_UNICODE);
    return font;
}

std::shared_ptr<Font> Font::FromAsset(const std::shared_ptr<FontAsset>& asset) {
    if (!asset) return nullptr;
    // Keyed by the asset object; entries die with their assets.
    static std::map<const FontAsset*, std::pair<std::weak_ptr<FontAsset>, std::shared_ptr<Font>>> made;
    // The sweep must precede the lookup: a new asset can be allocated at a dead one's address and
    // would otherwise be given the old font.
    for (auto it = made.begin(); it != made.end();)
        it = it->second.first.expired() ? made.erase(it) : std::next(it);
    auto& slot = made[asset.get()];
    if (!slot.second) {
        slot.first = asset;
        try {
            slot.second = FromBytes(asset->data, asset->name());
        } catch (const std::exception& e) {
            Log::Error(std::string("[Font] ") + e.what());
            // Dropping the entry means the next call for this asset tries again, and logs again if
            // it still fails.
            made.erase(asset.get());
            return nullptr;
        }
    }
    return slot.second;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("[Font] " + path + ": file not found");
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    try {
        return FromBytes(std::move(bytes), path);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Font] ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<Font> Font::Default() {
    static bool tried = false;
    static std::shared_ptr<Font> font;
    if (!tried) {
        // Set before loading, so a failed attempt is not repeated.
        tried = true;
        font = LoadFile(DefaultPath);
        if (!font)
            Log::Error("[Font] the default font is missing (install fonts-dejavu-core); text is not drawn");
    }
    return font;
}

// _size starts at 0 and callers clamp to at least 1, so the first call does reach FreeType. On
// failure _size keeps naming the size last set.
bool Font::SelectSize(int pixelSize) {
    if (_size == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(_impl->face, 0, FT_UInt(pixelSize)) != 0) return false;
    _size = pixelSize;
    return true;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = _metrics.find(pixelSize); it != _metrics.end()) return it->second;
    FontMetrics m;
    if (SelectSize(pixelSize)) {
        const FT_Size_Metrics& s = _impl->face->size->metrics;
        // FreeType gives these in 1/64 pixel, with the descender negative. Ascender and descender
        // round up so that no row is cut: 900 is 14.06 pixels and gives 963 >> 6 = 15. Line height
        // rounds to nearest: 1100 gives 1132 >> 6 = 17.
        m.ascender = int((s.ascender + 63) >> 6);
        m.descender = int((-s.descender + 63) >> 6);
        m.lineHeight = std::max(1, int((s.height + 32) >> 6));
    } else {
        m = {pixelSize, 0, pixelSize};
    }
    return _metrics[pixelSize] = m;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(pixelSize, codePoint);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    // Inserted before the work, so a glyph that fails to load stays cached as an empty one with no
    // advance and is not tried again. Map nodes do not move, so returned references survive later
    // insertions.
    Glyph& g = _glyphs[key];
    FT_Face face = _impl->face;
    if (!SelectSize(pixelSize)) return g;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePoint));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // A space has no pixels but has already been given its advance above.
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        // Copied row by row because pitch, the byte step between rows, can exceed the width;
        // coverage is packed without that padding.
        for (int y = 0; y < g.height; ++y)
            std::memcpy(g.coverage.data() + size_t(y) * size_t(g.width), bm.buffer + ptrdiff_t(y) * bm.pitch,
                        size_t(g.width));
    }
    return g;
}

}  // namespace Engine::UI
