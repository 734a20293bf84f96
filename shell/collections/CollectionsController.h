#pragma once
// Grants the parts of one collection in order, with an empty reward at the end of each group of
// the receiving rules (the last group size repeats). Keeps no copy of saved data: every query
// reads the progress record through the saves controller. Initialize checks the rules: an empty
// list never gives empty rewards, a count below 1 counts as 1 (both logged). Designer fields:
// `_collectiblesReceivingRules`, `_collectiblesCollectionConfig`, `_emptyCollectibleConfig`.

#include <memory>
#include <vector>

#include "shell/collections/CollectionsControllerBase.h"
#include "shell/controllers/AnalyticsController.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Collections {

class CollectionsController : public CollectionsControllerBase {
public:
    std::vector<int32_t> _collectiblesReceivingRules{2, 3};
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> _collectiblesCollectionConfig;
    std::shared_ptr<Configs::Collectibles::EmptyCollectiblePartConfig> _emptyCollectibleConfig;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() override;

    CollectiblePtr LastCollectibleConfig() const override;
    void ReceiveNextCollectiblePart() override;
    void ReceiveCollectiblePart(const std::string& collectibleId) override;
    void ReceiveCollectiblePart(const PartPtr& part) override;
    bool IsCollectiblePartReceived(const PartPtr& part) const override;
    void RemoveAllReceivedCollectibleParts() override;
    bool IsCollectiblePartAttached(const PartPtr& part) const override;
    std::vector<PartPtr> GetAttachedCollectibleParts(
        const Configs::Collectibles::CollectibleConfig& c) const override;
    std::vector<PartPtr> GetDetachedCollectibleParts(
        const Configs::Collectibles::CollectibleConfig& c) const override;
    void AttachCollectiblePart(const PartPtr& part) override;
    CollectiblePtr GetCollectibleConfig(const PartPtr& part) const override;
    int GetReceivedCollectibles(const Collection& collection) const override;
    int GetReceivedCollectiblePartsNumber() const override;
    int GetReceivedCollectiblePartsNumber(const Collection& collection) const override;
    int GetReceivedCollectiblePartsNumber(const Configs::Collectibles::CollectibleConfig& c) const override;
    PartPtr GetNextCollectiblePart(bool updateProgressData) override;
    std::vector<int> GetReceivedCollectiblePartIndexes(
        const Configs::Collectibles::CollectibleConfig& c) const override;
    bool IsAllCollectiblePartsReceived() const override;
    bool IsAllCollectiblePartsReceived(const Configs::Collectibles::CollectibleConfig& c) const override;
    int GetCollectiblePartsNumber() const override { return int(_collectiblePartConfigs.size()); }
    void DebugUnlockAllCollectibles() override;

private:
    std::shared_ptr<Configs::Saves::Progress::ProgressData> ProgressData() const;
    // Whether the next reward is empty, by the receiving rules; updates the record's flag when asked.
    bool NextRewardIsEmpty(Configs::Saves::Progress::ProgressData& progress, bool updateProgressData) const;

    std::vector<PartPtr> _collectiblePartConfigs;
    std::vector<int32_t> _rules;  // checked copy of the designer's rules
    Saves::SavesControllerBase* _savesController = nullptr;
    Analytics::AnalyticsController* _analyticsController = nullptr;
};

}  // namespace Pigmo::Controllers::Collections
