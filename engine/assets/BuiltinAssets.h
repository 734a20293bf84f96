#pragma once
// The asset kinds the engine reads itself: textures (PNG, JPEG), text, fonts and templates.
// Other kinds (audio clips, skeleton data, fill maps) register their readers with
// AssetSystem::RegisterFileKind or, for JSON documents with a "type", with ConfigRegistry.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace Engine {

class GameObject;
class Transform;

// A picture file (PNG, JPEG) as a texture named after the asset.
class TextureAsset : public Asset {
public:
    TexturePtr texture;
};

// A text file (.txt, .html, .xml) as UTF-8, byte-order mark removed.
class TextAsset : public Asset {
public:
    std::string text;
};

// A font file's bytes (.ttf, .otf), for the text renderer.
class FontAsset : public Asset {
public:
    std::vector<uint8_t> data;
};

// Template builders by address ("Templates/LevelButton").
class TemplateRegistry {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    static void Register(const std::string& address, Builder builder);
    static bool Contains(const std::string& address);
    static Builder Find(const std::string& address);
    static void Unregister(const std::string& address);
};

// A template as an asset. Preview() builds the tree once into a detached, inactive root that is
// never injected, woken or updated, so its data can be read without instantiating it.
// Instantiate() runs the builder again under `parent` and injects the new tree.
class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(Template templ) : _template(std::move(templ)) {}
    ~TemplateAsset() override;

    const Template& templ() const { return _template; }
    GameObject* Preview();
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    Template _template;
    Ref<GameObject> _preview;
};

}  // namespace Engine
