/*
 * Answers questions about collectibles from designer data: translated name, size class, part
 * counts, and which collectible owns a part. The Read methods fill the fields by name from
 * content, and RegisterCollectibleAssetTypes makes the asset classes known under their string
 * names. Empty entries in the collection's list are skipped by the searches and the count.
 */
#include "shell/collections/CollectibleConfigs.h"

#include <stdexcept>

#include "engine/localization/LocalizationManager.h"

namespace Pigmo::Configs::Collectibles {

using Controllers::Collections::CollectibleType;

std::string CollectibleConfig::Name() const {
    if (_name.empty()) return {};
    return Engine::Localization::LocalizationManager::Current().Translate(_name);
}

CollectibleType CollectibleConfig::Type() const {
    // Counts list slots, so an empty slot still counts: seven parts and one empty slot give
    // EightParts. Any other size, 5 for example, falls to Default.
    switch (_collectiblePartConfigs.size()) {
        case 4:
            return CollectibleType::FourParts;
        case 6:
            return CollectibleType::SixParts;
        case 8:
            return CollectibleType::EightParts;
        default:
            return CollectibleType::Default;
    }
}

void CollectibleConfig::Read(Engine::FieldReader& r) {
    r("_name", _name)("_collectiblePartConfigs", _collectiblePartConfigs);
    r("_skeletonAnimationReference", _skeletonAnimationReference)("_backgroundTemplateReference",
                                                                  _backgroundTemplateReference);
    r("_smallBackgroundSpriteReference", _smallBackgroundSpriteReference)("_soundAudioConfigReference",
                                                                          _soundAudioConfigReference);
}

int CollectiblesCollectionConfig::GetCollectiblePartsNumber() const {
    int n = 0;
    for (auto& c : collectibleConfigs)
        if (c) n += c->GetCollectiblePartsNumber();
    return n;
}

// Compares translated names, so the same text can miss after a language change; the first match
// wins when two names are equal.
std::shared_ptr<CollectibleConfig> CollectiblesCollectionConfig::GetCollectibleConfig(
    const std::string& name) const {
    for (auto& c : collectibleConfigs)
        if (c && c->Name() == name) return c;
    return nullptr;
}

std::shared_ptr<CollectibleConfig> CollectiblesCollectionConfig::GetCollectibleConfig(
    const CollectiblePartConfig* part) const {
    if (!part || part->IsEmpty()) return nullptr;
    // Matches by object address, not by asset name, so a separate copy of a part is not found and
    // the call throws.
    for (auto& c : collectibleConfigs)
        if (c)
            for (auto& p : c->_collectiblePartConfigs)
                if (p.get() == part) return c;
    throw std::out_of_range("CollectiblesCollectionConfig: part " + part->name() +
                            " belongs to no collectible of " + name());
}

void CollectibleInfoConfig::Read(Engine::FieldReader& r) {
    r("description", description)("skeletonInfo", skeletonInfo)("audioConfig", audioConfig);
    std::shared_ptr<Engine::TextureAsset> picture;
    r("viewSprite", picture);
    // Without a picture or its texture the sprite keeps its earlier value, which on a fresh object
    // is none, so UsingSprite is false.
    if (picture && picture->texture) viewSprite = Engine::Sprite::Create(picture->texture);
}

void RegisterCollectibleAssetTypes() {
    Engine::ConfigRegistry::Register<CollectiblePartConfig>("CollectiblePartConfig");
    Engine::ConfigRegistry::Register<EmptyCollectiblePartConfig>("EmptyCollectiblePartConfig");
    Engine::ConfigRegistry::Register<CollectibleConfig>("CollectibleConfig");
    Engine::ConfigRegistry::Register<CollectiblesCollectionConfig>("CollectiblesCollectionConfig");
    Engine::ConfigRegistry::Register<CollectibleInfoConfig>("CollectibleInfoConfig");
}

}  // namespace Pigmo::Configs::Collectibles
