#pragma once
// A painter's tools as designer data: {"type": "PaintToolSet", "_tools": [{tool}, ...]}, each tool
// with ToolOptions' fields by their names. Stamp pictures are {"texture": {"ref": "x.png"},
// "pixelsPerUnit": 200}; collections, the paper texture and the tool's sound are references.
// Both painting scenes take their tools from "coloring/tools/FreeColoringTools".

#include <string>
#include <vector>

#include "coloring/tools/ToolOptions.h"
#include "engine/assets/ConfigReader.h"

namespace Pigmo::Minigames::Coloring {

class PaintToolSet : public Engine::Asset {
public:
    std::vector<ToolOptions> _tools;
    void Read(Engine::FieldReader& r) { r("_tools", _tools); }
};

inline constexpr const char* kFreeColoringTools = "coloring/tools/FreeColoringTools";

// The tools of the set at `address`; none (logged) when it cannot be loaded.
std::vector<ToolOptions> LoadToolSet(const std::string& address);

}  // namespace Pigmo::Minigames::Coloring
