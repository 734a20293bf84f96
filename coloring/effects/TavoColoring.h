#pragma once
// A palette coloring picture: one area index per pixel (rows bottom-up) and one color per area
// (area i has index i; area 0 is the paper that belongs to no area). It makes the textures and
// sprites that show it and records them; whoever made one releases it (Release), and the
// editor preview drops them all (DestroyCreatedAssets). A configuration asset {"type":
// "TavoColoring", "_width", "_height", "_bpp", "_pixels": base64, "_areas": [{"_id", "_color"}]}.
// Pixel data that does not match the size is refused with one logged error: no texture is made
// and no area is found, so nothing reads past the bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coloring/effects/Palette.h"
#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Tavo::Fx::Sprites::Coloring {

class TavoColoringArea {
public:
    TavoColoringArea() = default;
    TavoColoringArea(int id, Engine::Color color) : _id(id), _color(color) {}
    int id() const { return _id; }
    Engine::Color Color() const { return _color; }
    void Read(Engine::FieldReader& r) { r("_id", _id)("_color", _color); }

    int _id = 0;
    Engine::Color _color;
};

class TavoColoring : public Engine::Asset {
public:
    std::vector<uint8_t> _pixels;
    int _bpp = 4;
    int _width = 512;
    int _height = 512;
    std::vector<TavoColoringArea> _areas;

    void Read(Engine::FieldReader& r);
    static void RegisterAssetType();

    // Fills the asset from pixels[x][y] (area indices) and one color per area. 256 or more colors
    // cannot be indexed in bytes: refused with std::invalid_argument and the asset left as it was.
    void SetImage(int width, int height, const std::vector<std::vector<int>>& pixels,
                  const std::vector<Engine::Color>& colors);

    std::shared_ptr<Palette> CreatePalette();
    Engine::TexturePtr CreatePaletteTexture();
    // Null (logged once) when the pixel data does not match the size.
    Engine::TexturePtr CreateIndexedTexture();
    Engine::TexturePtr CreateFullColorTexture();
    Engine::SpritePtr CreateCreateIndexedSprite();
    Engine::SpritePtr CreateFullColorSprite();

    // The area under a point in the sprite's local space (world units, 100 pixels each), or null
    // outside the picture or on area-0 pixels.
    const TavoColoringArea* GetArea(Engine::Vector3 localSpritePoint) const;

    // Forgets what one holder made; the object goes when its last user drops it.
    void Release(const Engine::TexturePtr& texture);
    void Release(const Engine::SpritePtr& sprite);
    // Forgets everything made from this asset (the editor preview's clean-up).
    void DestroyCreatedAssets();
    void DestroyCreatedAssetsImmediate() { DestroyCreatedAssets(); }

    const std::vector<Engine::TexturePtr>& createdTextures() const { return _createdTextures; }
    const std::vector<Engine::SpritePtr>& createdSprites() const { return _createdSprites; }
    bool PixelsMatchSize() const;

private:
    std::vector<Engine::Color32> AreaColors() const;
    Engine::SpritePtr MakeSprite(Engine::TexturePtr texture);
    Engine::TexturePtr Record(Engine::TexturePtr texture);

    std::vector<Engine::SpritePtr> _createdSprites;
    std::vector<Engine::TexturePtr> _createdTextures;
    mutable bool _reportedMismatch = false;
};

}  // namespace Tavo::Fx::Sprites::Coloring
