#pragma once
// The collectibles service: which part the next reward grants, the received and attached parts
// (kept in the progress record, read through the saves controller at every query), and the
// questions the minigame flow, the collections scene and the rewards ask about them.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "shell/collections/CollectibleConfigs.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Controllers::Collections {

class CollectionsControllerBase : public Engine::Component, public IController {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;
    using CollectiblePtr = std::shared_ptr<Configs::Collectibles::CollectibleConfig>;
    using Collection = Configs::Collectibles::CollectiblesCollectionConfig;

    // The part of the last receive (the empty part included); none before the first. Memory only.
    PartPtr LastCollectiblePartConfig;
    // A collectible the collections scene asks the rewards scene to open; memory only.
    std::string SelectedCollectibleConfigName;

    virtual CollectiblePtr LastCollectibleConfig() const = 0;
    virtual void ReceiveNextCollectiblePart() = 0;
    virtual void ReceiveCollectiblePart(const std::string& collectibleId) = 0;
    virtual void ReceiveCollectiblePart(const PartPtr& part) = 0;
    virtual bool IsCollectiblePartReceived(const PartPtr& part) const = 0;
    virtual void RemoveAllReceivedCollectibleParts() = 0;
    virtual bool IsCollectiblePartAttached(const PartPtr& part) const = 0;
    virtual std::vector<PartPtr> GetAttachedCollectibleParts(
        const Configs::Collectibles::CollectibleConfig& c) const = 0;
    virtual std::vector<PartPtr> GetDetachedCollectibleParts(
        const Configs::Collectibles::CollectibleConfig& c) const = 0;
    virtual void AttachCollectiblePart(const PartPtr& part) = 0;
    virtual CollectiblePtr GetCollectibleConfig(const PartPtr& part) const = 0;
    virtual int GetReceivedCollectibles(const Collection& collection) const = 0;
    virtual int GetReceivedCollectiblePartsNumber() const = 0;
    virtual int GetReceivedCollectiblePartsNumber(const Collection& collection) const = 0;
    virtual int GetReceivedCollectiblePartsNumber(
        const Configs::Collectibles::CollectibleConfig& c) const = 0;
    virtual PartPtr GetNextCollectiblePart(bool updateProgressData) = 0;
    virtual std::vector<int> GetReceivedCollectiblePartIndexes(
        const Configs::Collectibles::CollectibleConfig& c) const = 0;
    virtual bool IsAllCollectiblePartsReceived() const = 0;
    virtual bool IsAllCollectiblePartsReceived(const Configs::Collectibles::CollectibleConfig& c) const = 0;
    virtual int GetCollectiblePartsNumber() const = 0;
    virtual void DebugUnlockAllCollectibles() = 0;
};

}  // namespace Pigmo::Controllers::Collections
