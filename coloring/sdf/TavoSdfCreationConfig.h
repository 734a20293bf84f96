#pragma once
// Settings of the distance-field import: the pre-processors, run in array order, then the
// generator with the three distances. Read from a JSON configuration asset whose
// "_preProcessors" entries name their class in "type"; missing members keep their defaults.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "coloring/sdf/TavoSdfPreProcessors.h"

namespace Tavo::Fx::Sprites::SdfPipeline {

class TavoSdfCreationConfig {
public:
    static constexpr const char* defaultName = "_SdfCreationConfig";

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
    // The pre-processors in order, then the generator.
    RGBAImagePtr Run(const RGBAImage& source) const;
};

}  // namespace Tavo::Fx::Sprites::SdfPipeline
