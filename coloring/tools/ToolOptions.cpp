#include "coloring/tools/ToolOptions.h"

#include "engine/assets/BuiltinAssets.h"

namespace Pigmo::Minigames::Coloring {

void ColorCollection::Read(Engine::FieldReader& r) { r("_colors", _colors); }

void TextureCollection::Read(Engine::FieldReader& r) {
    // A member the reader refuses (logged) leaves the marker in place and the textures as they were.
    auto unread = std::make_shared<Engine::TextureAsset>();
    std::vector<std::shared_ptr<Engine::TextureAsset>> assets{unread};
    r("_textures", assets);
    if (assets.size() == 1 && assets.front() == unread) return;
    _textures.clear();
    for (const auto& asset : assets) _textures.push_back(asset ? asset->texture : nullptr);
}

}  // namespace Pigmo::Minigames::Coloring
