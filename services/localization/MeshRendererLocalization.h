#pragma once
// Material and texture swaps on a language change. Designers bind OnModifyLocalization to the
// Localize component's localization event; the main translation names the object to use:
//  - MeshRendererMaterialLocalization puts the material of that name in slot
//    `_targetMaterialIndex` of the renderer (none when there is no such material);
//  - MeshRendererMaterialTextureLocalization makes the texture of that name the main texture
//    of the shared material in that slot, so every renderer sharing it changes.
// The engine's renderers draw one material, so the array has one slot; an index outside it, a
// missing renderer or a missing Localize component does nothing (logged once).
// Designer field: `_targetMaterialIndex`.

#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
}
namespace Engine::Localization {
class Localize;
}

namespace Tavo::Localization {

class MeshRendererLocalizationBase : public Engine::Component {
public:
    int _targetMaterialIndex = 0;

    void OnModifyLocalization();

protected:
    virtual void Swap(Engine::MeshRenderer& renderer, Engine::Localization::Localize& localize,
                      const std::string& name) = 0;

private:
    bool Warn(const std::string& what);
    Engine::MeshRenderer* _mesh = nullptr;
    Engine::Localization::Localize* _localize = nullptr;
    bool _warned = false;
};

class MeshRendererMaterialLocalization : public MeshRendererLocalizationBase {
protected:
    void Swap(Engine::MeshRenderer& renderer, Engine::Localization::Localize& localize,
              const std::string& name) override;
};

class MeshRendererMaterialTextureLocalization : public MeshRendererLocalizationBase {
protected:
    void Swap(Engine::MeshRenderer& renderer, Engine::Localization::Localize& localize,
              const std::string& name) override;
};

}  // namespace Tavo::Localization
