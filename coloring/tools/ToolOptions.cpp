/*
 * Fills color, texture and tool settings from a field reader. Texture references are read into
 * local asset holders first and unpacked afterwards, since the settings keep plain textures and
 * sprites rather than assets.
 */
#include "coloring/tools/ToolOptions.h"

#include "engine/assets/BuiltinAssets.h"

namespace Pigmo::Minigames::Coloring {

void ColorCollection::Read(Engine::FieldReader& r) { r("_colors", _colors); }

void TextureCollection::Read(Engine::FieldReader& r) {
    // A member the reader refuses (logged) leaves the marker in place and the textures as they were.
    auto unread = std::make_shared<Engine::TextureAsset>();
    std::vector<std::shared_ptr<Engine::TextureAsset>> assets{unread};
    r("_textures", assets);
    // Only the untouched list still holds the marker; an empty list that was read gets past this
    // test and clears the textures.
    if (assets.size() == 1 && assets.front() == unread) return;
    _textures.clear();
    // Null entries stay in, so a stored pattern index still points to the same place.
    for (const auto& asset : assets) _textures.push_back(asset ? asset->texture : nullptr);
}

namespace {
struct SpriteSource {
    std::shared_ptr<Engine::TextureAsset> texture;
    float pixelsPerUnit = 100;
    void Read(Engine::FieldReader& r) { r("texture", texture)("pixelsPerUnit", pixelsPerUnit); }
    // Gives no sprite when the picture is absent or the pixels per unit are zero or less.
    Engine::SpritePtr Make() const {
        return texture && texture->texture && pixelsPerUnit > 0
                   ? Engine::Sprite::Create(texture->texture, pixelsPerUnit)
                   : nullptr;
    }
};
}  // namespace

void ToolOptions::Read(Engine::FieldReader& r) {
    r("name", name)("_type", _type)("_size", _size)("_scale", _scale)("_tile", _tile)("_move", _move)(
        "_once", _once)("_erase", _erase)("_randomRotate", _randomRotate)("_usePaper", _usePaper)(
        "_animated", _animated)("_repeatCount", _repeatCount)("_minDist", _minDist)(
        "_repeatDist", _repeatDist)("_alpha", _alpha)("_animationDuration", _animationDuration)(
        "_defaultColor", _defaultColor)("_colorIndex", _colorIndex)("_patternIndex", _patternIndex)(
        "_stampIndex", _stampIndex)("colorCollection", colorCollection)(
        "patternCollection", patternCollection)("_soundAudioConfig", _soundAudioConfig)(
        "_patternScale", _patternScale)("_colorParticles", _colorParticles);
    SpriteSource brush, stamp;
    r("_brushSprite", brush)("_stampSprite", stamp);
    // Has tells an absent key, which keeps the current sprite, from a present one without a usable
    // picture, which sets it to null.
    if (r.Has("_brushSprite")) _brushSprite = brush.Make();
    if (r.Has("_stampSprite")) _stampSprite = stamp.Make();
    std::shared_ptr<Engine::TextureAsset> paper;
    r("_paperTexture", paper);
    if (paper) _paperTexture = paper->texture;
}

}  // namespace Pigmo::Minigames::Coloring
