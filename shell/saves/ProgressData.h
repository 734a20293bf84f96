#pragma once
// The progress save record: completion counts of minigame blocks, minigames' own data and the
// received collectible parts; and its user-model configuration, kept in the file "ProgressData".

#include <cstdint>
#include <string>
#include <vector>

#include "services/storage/TavoUserModel.h"
#include "shell/saves/SaveRecord.h"

namespace Pigmo::Configs::Saves::Progress {

// Made at a block's first completion, so a new entry counts 1.
struct MinigameData {
    std::string id;
    int32_t completionCount = 1;

    MinigameData() = default;
    explicit MinigameData(std::string id_) : id(std::move(id_)) {}

    PIGMO_SAVE_RECORD(MinigameData, id, completionCount)
};

struct MinigameCustomData {
    std::string id;
    std::string parameters;  // JSON text of the minigame's own data

    MinigameCustomData() = default;
    MinigameCustomData(std::string id_, std::string parameters_)
        : id(std::move(id_)), parameters(std::move(parameters_)) {}
    void Copy(const MinigameCustomData& other) {
        id = other.id;
        parameters = other.parameters;
    }

    PIGMO_SAVE_RECORD(MinigameCustomData, id, parameters)
};

struct CollectiblePartData {
    std::string id;  // the part's asset name
    bool isAttached = false;

    CollectiblePartData() = default;
    explicit CollectiblePartData(std::string id_) : id(std::move(id_)) {}

    PIGMO_SAVE_RECORD(CollectiblePartData, id, isAttached)
};

struct ProgressData {
    std::vector<MinigameData> minigamesData;
    std::vector<MinigameCustomData> customMinigamesData;
    std::vector<CollectiblePartData> collectiblePartsData;
    bool emptyCollectibleReceived = true;

    PIGMO_SAVE_RECORD(ProgressData, minigamesData, customMinigamesData, collectiblePartsData,
                      emptyCollectibleReceived)
};

class ProgressDataConfig : public Tavo::Storage::TavoUserModel<ProgressData> {
public:
    explicit ProgressDataConfig(ProgressData startingValues = {}, std::string fileName = "ProgressData")
        : TavoUserModel(std::move(startingValues), std::move(fileName)) {}
};

}  // namespace Pigmo::Configs::Saves::Progress
