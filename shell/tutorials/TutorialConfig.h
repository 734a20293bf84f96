#pragma once
// The identity of one tutorial: its id is what the main record's completed list stores.
// A configuration asset {"type": "TutorialConfig", "_id": "..."}.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"

namespace Pigmo::Configs::Tutorials {

class TutorialConfig : public Engine::Asset {
public:
    std::string _id;
    const std::string& ID() const { return _id; }
    void Read(Engine::FieldReader& r) { r("_id", _id); }

    static void RegisterAssetType() { Engine::ConfigRegistry::Register<TutorialConfig>("TutorialConfig"); }
};

using TutorialConfigPtr = std::shared_ptr<const TutorialConfig>;

}  // namespace Pigmo::Configs::Tutorials
