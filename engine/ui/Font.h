#pragma once
// Fonts for UI text: a FreeType face read from a font file's bytes (a .ttf or .otf font asset, or
// a file), with its glyphs rasterised once per pixel size and kept (anti-aliased 8-bit coverage).
// The default font is DejaVu Sans from fonts-dejavu-core, looked up when first needed; when the
// file is missing the log says so once and text draws nothing. A font is used from the main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class FontAsset;
}

namespace Engine::UI {

// One rasterised glyph at one pixel size. Bitmap rows run top-down; `left` and `top` place its
// top-left corner from the pen position on the baseline (top is upward).
struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0;
    int advance = 0;  // whole pixels to the next pen position
    std::vector<uint8_t> coverage;
};

struct FontMetrics {
    int ascender = 0;    // pixels above the baseline
    int descender = 0;   // pixels below it (positive)
    int lineHeight = 0;  // baseline to baseline
};

class Font {
public:
    inline static const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Throws std::runtime_error naming the font when FreeType cannot read the bytes.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    // The font of a font asset, made once per asset.
    static std::shared_ptr<Font> FromAsset(const std::shared_ptr<FontAsset>& asset);
    // Reads a font file; logs an error naming the path and returns null when it is missing or bad.
    static std::shared_ptr<Font> LoadFile(const std::string& path);
    // DejaVu Sans, or null (logged once) when fonts-dejavu-core is not installed.
    static std::shared_ptr<Font> Default();

    const std::string& name() const { return _name; }
    // Sizes are clamped to 1..512 pixels.
    FontMetrics Metrics(int pixelSize);
    // The glyph of a code point; a code point the font lacks gives its missing-glyph box.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    size_t cachedGlyphCount() const { return _glyphs.size(); }

private:
    Font() = default;
    bool SelectSize(int pixelSize);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _name;
    std::vector<uint8_t> _bytes;  // FreeType reads the face from here for the font's life
    int _size = 0;
    std::map<int, FontMetrics> _metrics;
    std::map<std::pair<int, char32_t>, Glyph> _glyphs;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace Engine::UI
