#pragma once
// Collectible animals made of parts, and the collection whose parts the rewards grant. A part's
// asset name is its id in the progress record, so part names are unique. Designer data, never
// changed at run time; the referenced media load on demand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigReader.h"

namespace Pigmo::Controllers::Collections {
// Picks the rewards jigsaw's masks; eight comes before six.
enum class CollectibleType : int32_t { Default = 0, FourParts = 1, EightParts = 2, SixParts = 3 };
}  // namespace Pigmo::Controllers::Collections

namespace Pigmo::Configs::Collectibles {

class CollectiblePartConfig : public Engine::Asset {
public:
    int32_t _index = 0;
    int32_t Index() const { return _index; }
    virtual bool IsEmpty() const { return false; }
    virtual void Read(Engine::FieldReader& r) { r("_index", _index); }
};

class EmptyCollectiblePartConfig : public CollectiblePartConfig {
public:
    bool IsEmpty() const override { return true; }
};

class CollectibleConfig : public Engine::Asset {
public:
    std::string _name;  // a translation term
    std::vector<std::shared_ptr<CollectiblePartConfig>> _collectiblePartConfigs;
    Engine::AssetRef _skeletonAnimationReference;
    Engine::AssetRef _backgroundTemplateReference;
    Engine::AssetRef _smallBackgroundSpriteReference;
    Engine::AssetRef _soundAudioConfigReference;

    // The name in the current language.
    std::string Name() const;
    const std::vector<std::shared_ptr<CollectiblePartConfig>>& CollectiblePartConfigs() const {
        return _collectiblePartConfigs;
    }
    int GetCollectiblePartsNumber() const { return int(_collectiblePartConfigs.size()); }
    const Engine::AssetRef& SkeletonAnimationReference() const { return _skeletonAnimationReference; }
    const Engine::AssetRef& BackgroundTemplateReference() const { return _backgroundTemplateReference; }
    const Engine::AssetRef& SmallBackgroundSpriteReference() const { return _smallBackgroundSpriteReference; }
    const Engine::AssetRef& SoundAudioConfigReference() const { return _soundAudioConfigReference; }
    // The loaded assets, or none while not loaded.
    std::shared_ptr<Engine::Asset> SkeletonAnimation() const { return _skeletonAnimationReference.asset(); }
    std::shared_ptr<Engine::Asset> BackgroundTemplate() const { return _backgroundTemplateReference.asset(); }
    std::shared_ptr<Engine::Asset> SmallBackgroundSprite() const {
        return _smallBackgroundSpriteReference.asset();
    }
    std::shared_ptr<Engine::Asset> SoundAudioConfig() const { return _soundAudioConfigReference.asset(); }
    Controllers::Collections::CollectibleType Type() const;

    void Read(Engine::FieldReader& r);
};

class CollectiblesCollectionConfig : public Engine::Asset {
public:
    std::vector<std::shared_ptr<CollectibleConfig>> collectibleConfigs;

    const std::vector<std::shared_ptr<CollectibleConfig>>& CollectibleConfigs() const {
        return collectibleConfigs;
    }
    int GetCollectiblePartsNumber() const;
    // By name in the current language; none when no collectible has it.
    std::shared_ptr<CollectibleConfig> GetCollectibleConfig(const std::string& name) const;
    // None for none or the empty part; throws std::out_of_range for a part of no collectible.
    std::shared_ptr<CollectibleConfig> GetCollectibleConfig(const CollectiblePartConfig* part) const;

    void Read(Engine::FieldReader& r) { r("collectibleConfigs", collectibleConfigs); }
};

void RegisterCollectibleAssetTypes();

}  // namespace Pigmo::Configs::Collectibles
