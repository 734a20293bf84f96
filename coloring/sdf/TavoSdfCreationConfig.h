#pragma once
// Settings of the distance-field import: the pre-processors, run in array order, then the
// generator with the three distances. Read from a JSON configuration asset whose
// "_preProcessors" entries name their class in "type"; missing members keep their defaults. It
// loads through the asset system ({"type": "TavoSdfCreationConfig", ...}) once
// RegisterColoringAssetTypes() has run, or from parsed JSON with FromJson (the offline tool).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "coloring/sdf/TavoSdfPreProcessors.h"
#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"

namespace Tavo::Fx::Sprites::SdfPipeline {

class TavoSdfCreationConfig : public Engine::Asset {
public:
    static constexpr const char* defaultName = "_SdfCreationConfig";

    TavoSdfCreationConfig() = default;
    // Copies carry the settings, not a loaded asset's place in the asset system.
    TavoSdfCreationConfig(const TavoSdfCreationConfig& other);
    TavoSdfCreationConfig& operator=(const TavoSdfCreationConfig& other);

    std::vector<std::shared_ptr<TavoSdfPreProcessorConfig>> _preProcessors;
    int _insideDistance = 32;
    int _outsideDistance = 32;
    int _postProcessDistance = 32;
    std::string _postFix = "Sdf.png";
    std::string _importFolder = "SdfSprites";
    std::string _importSearchPattern = "*.png";

    const std::string& postFix() const { return _postFix; }

    // Throws std::invalid_argument on an unknown pre-processor type or a member of the wrong type.
    static TavoSdfCreationConfig FromJson(const nlohmann::json& json);
    void ReadJson(const nlohmann::json& json);
    void Read(Engine::FieldReader& r) { ReadJson(r.json()); }
    // The pre-processors in order, then the generator.
    RGBAImagePtr Run(const RGBAImage& source) const;
};

}  // namespace Tavo::Fx::Sprites::SdfPipeline
