/*
 * Fills tools and palettes from asset data and answers which color and pattern a tool stamps with.
 * Color and Pattern both go through Entry, which gets the index from ColorIndex and looks it up in
 * the palette. Asking for a color is therefore not a pure read: the first question can write the
 * default index into the shared tool.
 */
#include "animated/paint/PaintToolConfig.h"

#include "engine/assets/BuiltinAssets.h"

namespace Pigmo::Minigames::AnimatedColoring {

namespace {
// Null when the field yields no texture asset, so callers must accept a missing picture.
Engine::TexturePtr ReadTexture(Engine::FieldReader& r, const char* name) {
    std::shared_ptr<Engine::TextureAsset> asset;
    r(name, asset);
    return asset ? asset->texture : nullptr;
}

struct SpriteSource {
    std::shared_ptr<Engine::TextureAsset> texture;
    float pixelsPerUnit = 100;
    void Read(Engine::FieldReader& r) { r("texture", texture)("pixelsPerUnit", pixelsPerUnit); }
};
}  // namespace

void PalleteColor::Read(Engine::FieldReader& r) {
    r("Color", Color);
    Texture = ReadTexture(r, "Texture");
}

void PaletteConfig::Read(Engine::FieldReader& r) { r("Colors", Colors); }

int PaintToolConfig::ColorIndex() {
    if (_colorIndex == -1) _colorIndex = _defaultColorIndex;
    return _colorIndex;
}

// An index outside the palette is ignored and the old choice stays. Without a palette EntryCount
// is 0, so nothing is accepted; -1 is refused too, so a choice cannot be undone here.
void PaintToolConfig::SetColorIndex(int index) {
    if (index >= 0 && index < EntryCount()) _colorIndex = index;
}

const PalleteColor* PaintToolConfig::Entry() {
    int i = ColorIndex();
    // A resolved index outside the palette counts as none chosen.
    if (!_palette || i < 0 || i >= EntryCount()) return nullptr;
    // Points into the palette's own vector, so use it at once and do not keep it across a change
    // of Colors.
    return &_palette->Colors[size_t(i)];
}

Engine::Color PaintToolConfig::Color() {
    const PalleteColor* e = Entry();
    return e ? e->Color : Engine::Color::white();
}

Engine::TexturePtr PaintToolConfig::Pattern() {
    const PalleteColor* e = Entry();
    return e ? e->Texture : nullptr;
}

std::vector<Engine::Color> PaintToolConfig::ColorCollection() const {
    std::vector<Engine::Color> out;
    if (_palette)
        for (const auto& e : _palette->Colors) out.push_back(e.Color);
    return out;
}

// Entries without a picture are kept as null, so index i here is the same palette entry as index i
// of ColorCollection.
std::vector<Engine::TexturePtr> PaintToolConfig::PatternCollection() const {
    std::vector<Engine::TexturePtr> out;
    if (_palette)
        for (const auto& e : _palette->Colors) out.push_back(e.Texture);
    return out;
}

void PaintToolConfig::Read(Engine::FieldReader& r) {
    r("_title", _title)("_size", _size)("_scale", _scale)("_tile", _tile)("_move", _move)("_once", _once)(
        "_randomRotate", _randomRotate)("_erase", _erase)("_repeatCount", _repeatCount)("_minDist", _minDist)(
        "_repeatDist", _repeatDist)("_alpha", _alpha)("_patternScale", _patternScale)("_sound", _sound)(
        "_defaultColorIndex", _defaultColorIndex)("_colorIndex", _colorIndex)("_palette", _palette);
    SpriteSource brush;
    r("_brushSprite", brush);
    // A sprite needs a loaded texture and a positive scale; otherwise _brushSprite keeps the value
    // it had.
    if (brush.texture && brush.texture->texture && brush.pixelsPerUnit > 0)
        _brushSprite = Engine::Sprite::Create(brush.texture->texture, brush.pixelsPerUnit);
    if (r.Has("_paperTexture")) _paperTexture = ReadTexture(r, "_paperTexture");
}

void RegisterPaintToolAssetTypes() {
    Engine::ConfigRegistry::Register<PaletteConfig>("AnimatedPaletteConfig");
    Engine::ConfigRegistry::Register<PaintToolConfig>("AnimatedPaintToolConfig");
}

}  // namespace Pigmo::Minigames::AnimatedColoring
