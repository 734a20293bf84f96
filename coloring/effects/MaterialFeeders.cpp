/*
 * Each component looks up its property identifiers and renderer once, then writes its value again
 * in every late update. TavoMaterialsColor writes to the listed materials themselves, so whatever
 * else draws with them changes too. The others go through the renderer's material() and do nothing
 * when the object has no renderer.
 */
#include "coloring/effects/MaterialFeeders.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Sprites {

void TavoMaterialsColor::LateUpdate() {
    for (auto& m : _materials)
        if (m) m->SetColor(_colorPropertyId, _color);
}

void TavoSpriteMaterialCenter::Awake() {
    _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    _centerPropertyId = Engine::PropertyId(_centerPropertyName);
}

void TavoSpriteMaterialCenter::LateUpdate() {
    if (!_spriteRenderer) return;
    auto p = transform()->position();
    _spriteRenderer->material()->SetVector(_centerPropertyId, {p.x, p.y, p.z, 0});
}

void TavoSpriteMaterialTextureTransform::Awake() {
    _renderer = GetComponent<Engine::Renderer>();
    _centerPropertyId = Engine::PropertyId(_centerPropertyName);
}

void TavoSpriteMaterialTextureTransform::LateUpdate() {
    if (_renderer) _renderer->material()->SetMatrix(_centerPropertyId, transform()->worldToLocalMatrix());
}

void TavoSpriteAdditionalJpgTexture::CreateCache() {
    _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    _texturePropertyId = Engine::PropertyId(_texturePropertyName);
    // The old texture goes first, so calling this again with empty or undecodable bytes leaves
    // none, and LateUpdate then skips the property.
    _texture.reset();
    if (_jpgTexture.empty()) return;
    try {
        _texture = Engine::Texture::LoadImage(_jpgTexture, name() + "_Jpg");
    } catch (const std::exception& e) {
        Engine::Log::Error(
            "[TavoSpriteAdditionalJpgTexture] " + name() + ": the extra texture does not decode: " + e.what(),
            this);
    }
}

void TavoSpriteAdditionalJpgTexture::LateUpdate() {
    if (_spriteRenderer && _texture) _spriteRenderer->material()->SetTexture(_texturePropertyId, _texture);
}

}  // namespace Tavo::Fx::Sprites
