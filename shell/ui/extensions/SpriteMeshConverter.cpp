/*
 * Turns a picture into a sprite when read and, on Convert, writes that sprite's geometry into the
 * mesh. Read fills only _sprite, so _mesh has to be set elsewhere before Convert.
 */
#include "shell/ui/extensions/SpriteMeshConverter.h"

#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"

namespace Brimble::Configs::Tools {

void SpriteMeshConverter::Convert() {
    if (!_sprite || !_mesh) {
        Engine::Log::Warning("[SpriteMeshConverter] " + name() + ": needs a sprite and a mesh");
        return;
    }
    _mesh->Clear();
    // Vertices are appended, so the Clear above must come first.
    for (auto v : _sprite->vertices()) _mesh->vertices.push_back({v.x, v.y, 0});
    _mesh->uv = _sprite->uv();
    _mesh->triangles = _sprite->triangles();
    // The bounds depend on the new vertices, so this follows the copying.
    _mesh->RecalculateBounds();
    _mesh->MarkChanged();
}

void SpriteMeshConverter::Read(Engine::FieldReader& r) {
    std::shared_ptr<Engine::TextureAsset> picture;
    r("_sprite", picture);
    // Without a loaded texture the previous sprite stays.
    if (picture && picture->texture) _sprite = Engine::Sprite::Create(picture->texture);
}

}  // namespace Brimble::Configs::Tools
