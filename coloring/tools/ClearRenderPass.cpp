/*
 * Fills the pass's whole target with one color, keeping nothing of it.
 */
#include "coloring/tools/ClearRenderPass.h"

#include "engine/render/RenderPass.h"

namespace Pigmo::Minigames::Coloring {

void ClearRenderPass::Execute(Engine::RenderPass& pass) { pass.target().Fill({255, 255, 255, 0}); }

}  // namespace Pigmo::Minigames::Coloring
