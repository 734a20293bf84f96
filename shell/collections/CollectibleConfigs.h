#pragma once
// Collectible animals made of parts, and the collection whose parts the rewards grant. A part's
// asset name is its id in the progress record, so part names are unique. Designer data, never
// changed at run time; the referenced media load on demand.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "services/audio/AudioConfig.h"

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

// How a collectible's animated view is drawn. The materials are set by code: content has no
// material assets to refer to.
struct SkeletonInfo {
    std::shared_ptr<Engine::SkeletonDataAsset> skeletonData;
    Engine::MaterialPtr mainMaterial;
    Engine::MaterialPtr fillMaterial;
    std::string animationName;

    void Read(Engine::FieldReader& r) { r("skeletonData", skeletonData)("animationName", animationName); }
};

// A collectible's card: a description with a picture or an animated view, and a sound.
// "viewSprite" refers to a picture, shown whole.
class CollectibleInfoConfig : public Engine::Asset {
public:
    std::string description = "Описание...";
    Engine::SpritePtr viewSprite;
    std::optional<Pigmo::Configs::Collectibles::SkeletonInfo> skeletonInfo;
    std::shared_ptr<Tavo::Audio::AudioConfig> audioConfig;

    const std::string& Description() const { return description; }
    const Engine::SpritePtr& ViewSprite() const { return viewSprite; }
    const std::optional<Pigmo::Configs::Collectibles::SkeletonInfo>& SkeletonInfo() const { return skeletonInfo; }
    const std::shared_ptr<Tavo::Audio::AudioConfig>& AudioConfig() const { return audioConfig; }
    bool UsingSprite() const { return viewSprite != nullptr; }
    bool UsingSkeleton() const { return skeletonInfo.has_value(); }

    void Read(Engine::FieldReader& r);
};

void RegisterCollectibleAssetTypes();

}  // namespace Pigmo::Configs::Collectibles
