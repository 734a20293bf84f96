/*
 * Grants collectible parts as rewards and answers what the player has received and attached.
 * Inject supplies the saves, and Initialize flattens the collection into the grant order and
 * prepares the rules; both must come before a reward is asked for. The next part is chosen from
 * the progress records, recorded by ReceiveCollectiblePart and later marked by
 * AttachCollectiblePart. Ownership lives in the progress data, which the methods fetch anew
 * instead of caching.
 */
#include "shell/collections/CollectionsController.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Pigmo::Controllers::Collections {

using Configs::Collectibles::CollectibleConfig;
using Configs::Saves::Progress::CollectiblePartData;
using Configs::Saves::Progress::ProgressData;

namespace {
const CollectiblePartData* FindRecord(const ProgressData& p, const std::string& id) {
    for (auto& r : p.collectiblePartsData)
        if (r.id == id) return &r;
    return nullptr;
}

// The records by id for one query (first match wins); never kept between calls. Small part lists
// scan the records directly: building the table would cost more than the scans it saves.
class RecordIndex {
public:
    // The table is built only above the limit: 16 lookups scan the records, 17 build it. Keys are
    // views into the records' ids and values point at the records, so the progress data must stay
    // alive and its record list unchanged while this object is used.
    RecordIndex(const ProgressData& p, size_t lookups) : _p(p) {
        if (lookups <= kScanLimit) return;
        _index.reserve(p.collectiblePartsData.size());
        // emplace keeps the first entry for a repeated id, the same record that FindRecord would
        // return.
        for (auto& r : p.collectiblePartsData) _index.emplace(r.id, &r);
    }
    const CollectiblePartData* Find(const std::string& id) const {
        // An empty table means either a small query or no records; the scan is right for both.
        if (_index.empty()) return FindRecord(_p, id);
        auto it = _index.find(id);
        return it == _index.end() ? nullptr : it->second;
    }

private:
    static constexpr size_t kScanLimit = 16;
    const ProgressData& _p;
    std::unordered_map<std::string_view, const CollectiblePartData*> _index;
};
}  // namespace

void CollectionsController::Inject(Engine::DiContainer& c) {
    _savesController = &c.Resolve<Saves::SavesControllerBase>();
    _analyticsController = c.TryResolve<Analytics::AnalyticsController>();
}

void CollectionsController::Initialize() {
    // Cleared first so that a repeated Initialize rebuilds instead of appending. Parts are added
    // in collection order, which is the order GetNextCollectiblePart grants them in.
    _collectiblePartConfigs.clear();
    if (_collectiblesCollectionConfig)
        for (auto& c : _collectiblesCollectionConfig->collectibleConfigs)
            if (c)
                for (auto& p : c->_collectiblePartConfigs)
                    if (p) _collectiblePartConfigs.push_back(p);
    _rules.clear();
    if (_collectiblesReceivingRules.empty())
        Engine::Log::Error("[CollectionsController] the receiving rules are empty; no reward will be empty");
    for (int32_t rule : _collectiblesReceivingRules) {
        if (rule < 1)
            Engine::Log::Error("[CollectionsController] receiving rule " + std::to_string(rule) +
                               " is below 1; it counts as 1");
        // The floor of 1 keeps the loop in NextRewardIsEmpty moving: a last rule of 0 would never
        // raise `sum`.
        _rules.push_back(std::max(rule, int32_t(1)));
    }
}

std::shared_ptr<ProgressData> CollectionsController::ProgressData() const {
    return _savesController->GetProgressData();
}

CollectionsController::CollectiblePtr CollectionsController::LastCollectibleConfig() const {
    return GetCollectibleConfig(LastCollectiblePartConfig);
}

// Each rule is the number of parts granted before one empty reward, and the last rule repeats.
// With rules 2 and 3, an empty reward is due at 2, 5, 8 and 11 received parts. The type is spelled
// in full because inside the class ProgressData names the method.
bool CollectionsController::NextRewardIsEmpty(Configs::Saves::Progress::ProgressData& progress,
                                              bool updateProgressData) const {
    if (_rules.empty()) {
        if (updateProgressData) progress.emptyCollectibleReceived = false;
        return false;
    }
    int64_t received = int64_t(progress.collectiblePartsData.size());
    size_t index = 0;
    int64_t sum = 0;
    int64_t rule = _rules[0];
    while (true) {
        rule = _rules[index];
        // For 6 received and rules 2 and 3: 6 is above 2, so sum becomes 2; 4 is above 3, so sum
        // becomes 5; 1 is within 3 and the loop ends.
        if (received - sum <= rule) break;
        if (index + 1 < _rules.size()) ++index;
        sum += rule;
    }
    // An empty reward adds no record, so the count stays at the boundary; the flag makes the next
    // call give a part instead of a second empty reward.
    bool empty = received - sum == rule && !progress.emptyCollectibleReceived;
    if (updateProgressData) progress.emptyCollectibleReceived = empty;
    return empty;
}

// Passing false only looks ahead; passing true also updates the empty-reward flag, so do that once
// per reward given.
CollectionsController::PartPtr CollectionsController::GetNextCollectiblePart(bool updateProgressData) {
    if (IsAllCollectiblePartsReceived()) return nullptr;
    auto progress = ProgressData();
    if (NextRewardIsEmpty(*progress, updateProgressData)) return _emptyCollectibleConfig;
    RecordIndex index(*progress, _collectiblePartConfigs.size());
    for (auto& part : _collectiblePartConfigs)
        if (!index.Find(part->name())) return part;
    return _emptyCollectibleConfig;
}

void CollectionsController::ReceiveNextCollectiblePart() {
    ReceiveCollectiblePart(GetNextCollectiblePart(true));
}

void CollectionsController::ReceiveCollectiblePart(const std::string& collectibleId) {
    for (auto& part : _collectiblePartConfigs)
        if (part->name() == collectibleId) {
            ReceiveCollectiblePart(part);
            return;
        }
}

void CollectionsController::ReceiveCollectiblePart(const PartPtr& part) {
    // Set even for none and the empty part, so LastCollectibleConfig then returns none rather than
    // the previous collectible.
    LastCollectiblePartConfig = part;
    if (!part || part->IsEmpty()) return;
    auto progress = ProgressData();
    // A part already recorded adds nothing, so a repeated grant does not raise the count that the
    // rules work from.
    if (FindRecord(*progress, part->name())) return;
    progress->collectiblePartsData.emplace_back(part->name());
    auto collectible = GetCollectibleConfig(part);
    if (collectible && GetReceivedCollectiblePartsNumber(*collectible) == 4 && _analyticsController)
        _analyticsController->CollectibleReceived(collectible->Name());
}

bool CollectionsController::IsCollectiblePartReceived(const PartPtr& part) const {
    return part && FindRecord(*ProgressData(), part->name());
}

void CollectionsController::RemoveAllReceivedCollectibleParts() {
    ProgressData()->collectiblePartsData.clear();
}

bool CollectionsController::IsCollectiblePartAttached(const PartPtr& part) const {
    if (!part) return false;
    auto* r = FindRecord(*ProgressData(), part->name());
    return r && r->isAttached;
}

std::vector<CollectionsController::PartPtr> CollectionsController::GetAttachedCollectibleParts(
    const CollectibleConfig& c) const {
    auto progress = ProgressData();
    RecordIndex index(*progress, c._collectiblePartConfigs.size());
    std::vector<PartPtr> out;
    for (auto& p : c._collectiblePartConfigs) {
        auto* r = p ? index.Find(p->name()) : nullptr;
        if (r && r->isAttached) out.push_back(p);
    }
    return out;
}

// Parts without a record are in neither this list nor the attached one.
std::vector<CollectionsController::PartPtr> CollectionsController::GetDetachedCollectibleParts(
    const CollectibleConfig& c) const {
    auto progress = ProgressData();
    RecordIndex index(*progress, c._collectiblePartConfigs.size());
    std::vector<PartPtr> out;
    for (auto& p : c._collectiblePartConfigs) {
        auto* r = p ? index.Find(p->name()) : nullptr;
        if (r && !r->isAttached) out.push_back(p);
    }
    return out;
}

// A part that was not received has no record, so nothing is marked or saved. Unlike
// ReceiveCollectiblePart, a successful call saves at once.
void CollectionsController::AttachCollectiblePart(const PartPtr& part) {
    if (!part) return;
    auto progress = ProgressData();
    for (auto& r : progress->collectiblePartsData)
        if (r.id == part->name()) {
            r.isAttached = true;
            _savesController->SaveProgressData();
            return;
        }
}

CollectionsController::CollectiblePtr CollectionsController::GetCollectibleConfig(const PartPtr& part) const {
    if (!_collectiblesCollectionConfig) return nullptr;
    return _collectiblesCollectionConfig->GetCollectibleConfig(part.get());
}

int CollectionsController::GetReceivedCollectibles(const Collection& collection) const {
    auto progress = ProgressData();
    RecordIndex index(*progress, size_t(collection.GetCollectiblePartsNumber()));
    int n = 0;
    for (auto& c : collection.collectibleConfigs) {
        if (!c) continue;
        // A collectible with an empty part slot never counts, while one with no parts at all
        // counts as received.
        bool all = std::all_of(c->_collectiblePartConfigs.begin(), c->_collectiblePartConfigs.end(),
                               [&](const PartPtr& p) { return p && index.Find(p->name()); });
        n += all;
    }
    return n;
}

int CollectionsController::GetReceivedCollectiblePartsNumber() const {
    return int(ProgressData()->collectiblePartsData.size());
}

int CollectionsController::GetReceivedCollectiblePartsNumber(const Collection& collection) const {
    auto progress = ProgressData();
    RecordIndex index(*progress, size_t(collection.GetCollectiblePartsNumber()));
    int n = 0;
    for (auto& c : collection.collectibleConfigs)
        if (c)
            for (auto& p : c->_collectiblePartConfigs) n += p && index.Find(p->name());
    return n;
}

int CollectionsController::GetReceivedCollectiblePartsNumber(const CollectibleConfig& c) const {
    auto progress = ProgressData();
    RecordIndex index(*progress, c._collectiblePartConfigs.size());
    int n = 0;
    for (auto& p : c._collectiblePartConfigs) n += p && index.Find(p->name());
    return n;
}

// Indexes are positions in the collectible's list, empty slots included, not the parts' `_index`
// values.
std::vector<int> CollectionsController::GetReceivedCollectiblePartIndexes(const CollectibleConfig& c) const {
    auto progress = ProgressData();
    RecordIndex index(*progress, c._collectiblePartConfigs.size());
    std::vector<int> out;
    for (size_t i = 0; i < c._collectiblePartConfigs.size(); ++i) {
        auto& p = c._collectiblePartConfigs[i];
        if (p && index.Find(p->name())) out.push_back(int(i));
    }
    return out;
}

bool CollectionsController::IsAllCollectiblePartsReceived() const {
    return GetReceivedCollectiblePartsNumber() >= GetCollectiblePartsNumber();
}

bool CollectionsController::IsAllCollectiblePartsReceived(const CollectibleConfig& c) const {
    return GetReceivedCollectiblePartsNumber(c) == c.GetCollectiblePartsNumber();
}

void CollectionsController::DebugUnlockAllCollectibles() {
    // ReceiveCollectiblePart adds no second record for a part already received, but the part still
    // gets attached. Each attach saves, so this saves once per part.
    for (auto& part : std::vector<PartPtr>(_collectiblePartConfigs)) {
        ReceiveCollectiblePart(part);
        AttachCollectiblePart(part);
    }
}

}  // namespace Pigmo::Controllers::Collections
