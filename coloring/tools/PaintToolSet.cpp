/*
 * Loads a tool set by address and returns its tool list by value, so a caller's index changes stay
 * out of the loaded asset.
 */
#include "coloring/tools/PaintToolSet.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"

namespace Pigmo::Minigames::Coloring {

std::vector<ToolOptions> LoadToolSet(const std::string& address) {
    auto set = Engine::Resources::Load<PaintToolSet>(address);
    if (!set) {
        Engine::Log::Error("[PaintToolSet] " + address + ": no tools; the picture cannot be painted");
        return {};
    }
    return set->_tools;
}

}  // namespace Pigmo::Minigames::Coloring
