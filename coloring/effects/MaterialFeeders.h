#pragma once
// Components that hand one value to a material each frame, after the frame's updates and before
// rendering: a color to a list of shared materials (TavoMaterialsColor), the object's world
// position (TavoSpriteMaterialCenter) or its world-to-local matrix
// (TavoSpriteMaterialTextureTransform) to the renderer's own material, and an extra texture
// decoded from JPEG bytes (TavoSpriteAdditionalJpgTexture). Property names are designer strings,
// turned into identifiers once when the object is created.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BuiltinAssets.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Tavo::Fx::Sprites {

class TavoMaterialsColor : public Engine::Component {
public:
    Engine::Color _color = Engine::Color::white();
    std::vector<Engine::MaterialPtr> _materials;
    std::string _colorPropertyName = "_Color";

    void Awake() override { _colorPropertyId = Engine::PropertyId(_colorPropertyName); }
    void LateUpdate() override;

private:
    int _colorPropertyId = 0;
};

class TavoSpriteMaterialCenter : public Engine::Component {
public:
    std::string _centerPropertyName = "_Center";
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    int _centerPropertyId = 0;
};

class TavoSpriteMaterialTextureTransform : public Engine::Component {
public:
    std::string _centerPropertyName = "_TextureTransform";
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
    int _centerPropertyId = 0;
};

// Bytes that fail to decode leave no texture (logged); the property is then not set.
class TavoSpriteAdditionalJpgTexture : public Engine::Component {
public:
    std::string _texturePropertyName = "_Texture";
    std::vector<uint8_t> _jpgTexture;

    void Awake() override { CreateCache(); }
    void CreateCache();
    void LateUpdate() override;
    void OnDestroy() override { _texture.reset(); }

    const Engine::TexturePtr& texture() const { return _texture; }

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    int _texturePropertyId = 0;
    Engine::TexturePtr _texture;
};

}  // namespace Tavo::Fx::Sprites
