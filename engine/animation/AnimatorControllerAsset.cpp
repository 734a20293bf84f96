/*
 * Ties a type name to a loader that parses the JSON into a controller and validates it before
 * handing out the asset holding it.
 */
#include "engine/animation/AnimatorControllerAsset.h"

#include "engine/assets/ConfigReader.h"

namespace Engine {

void AnimatorControllerAsset::RegisterAssetType() {
    ConfigRegistry::Register("AnimatorController", [](FieldReader& reader) -> std::shared_ptr<Asset> {
        auto asset = std::make_shared<AnimatorControllerAsset>();
        asset->controller = AnimatorController::FromJson(reader.json());
        asset->controller->Validate();
        return asset;
    });
}

}  // namespace Engine
