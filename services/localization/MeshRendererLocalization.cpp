/*
 * Swaps a renderer's material, or its material's texture, for the one the current translation
 * names. OnModifyLocalization does the shared work: it finds both components, checks the slot
 * index and then calls the subclass's Swap. Each Swap takes the material list, changes one slot
 * and writes the list back.
 */
#include "services/localization/MeshRendererLocalization.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/localization/Localize.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Localization {

using Engine::Localization::Localize;

namespace {
// The renderer has a single material, presented as a one-element list so that the rest can work
// with slot indices.
std::vector<Engine::MaterialPtr> SharedMaterials(const Engine::MeshRenderer& r) {
    return {r.sharedMaterial()};
}
void SetSharedMaterials(Engine::MeshRenderer& r, const std::vector<Engine::MaterialPtr>& m) {
    r.set_sharedMaterial(m.at(0));
}
}  // namespace

// One flag covers all kinds of problem: after the first error, later ones on this component are
// not logged, even if they differ.
bool MeshRendererLocalizationBase::Warn(const std::string& what) {
    if (!_warned) Engine::Log::Error("[" + name() + "] " + what + "; the localization changes nothing");
    _warned = true;
    return false;
}

void MeshRendererLocalizationBase::OnModifyLocalization() {
    // Found components are kept; a missing one is looked up again on the next call.
    if (!_localize) _localize = gameObject()->GetComponent<Localize>();
    if (!_mesh) _mesh = gameObject()->GetComponent<Engine::MeshRenderer>();
    if (!_localize) {
        Warn("no Localize component");
        return;
    }
    if (!_mesh) {
        Warn("no mesh renderer");
        return;
    }
    const std::string& name = _localize->mainTranslation();
    // No translation is not an error: the renderer keeps what it shows.
    if (name.empty()) return;
    // Both Swaps index the list unchecked and rely on this test. With one slot only index 0
    // passes; -1 and 1 are refused.
    if (_targetMaterialIndex < 0 || size_t(_targetMaterialIndex) >= SharedMaterials(*_mesh).size()) {
        Warn("material index " + std::to_string(_targetMaterialIndex) +
             " is outside the renderer's materials");
        return;
    }
    Swap(*_mesh, *_localize, name);
}

void MeshRendererMaterialLocalization::Swap(Engine::MeshRenderer& renderer, Localize& localize,
                                            const std::string& name) {
    auto materials = SharedMaterials(renderer);
    // A null result is stored too and leaves the slot empty.
    materials[size_t(_targetMaterialIndex)] = localize.FindTranslatedObject<Engine::Material>(name);
    SetSharedMaterials(renderer, materials);
}

void MeshRendererMaterialTextureLocalization::Swap(Engine::MeshRenderer& renderer, Localize& localize,
                                                   const std::string& name) {
    auto materials = SharedMaterials(renderer);
    // An empty slot draws with the engine's shared default material, which must stay as it is.
    auto& material = materials[size_t(_targetMaterialIndex)];
    // Checked before the write because set_mainTexture changes the material object itself, not a
    // copy made for this renderer.
    if (!material || material == Engine::Material::DefaultSprite()) return;
    material->set_mainTexture(localize.FindTranslatedObject<Engine::Texture>(name));
    SetSharedMaterials(renderer, materials);
}

}  // namespace Tavo::Localization
