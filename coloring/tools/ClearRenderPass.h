#pragma once
// The pass the paint controller injects into its paint camera before opaque geometry: wipes the
// camera's target to white with zero alpha, so each stroke render starts from an empty layer.
// The CPU raster has no depth buffer, so only the color is cleared.

#include "engine/render/ScriptableRenderPass.h"

namespace Pigmo::Minigames::Coloring {

class ClearRenderPass : public Engine::ScriptableRenderPass {
public:
    static constexpr const char* CommandBufferName = "Clear Framebuffer";

    ClearRenderPass() { renderPassEvent = Engine::RenderPassEvent::BeforeRenderingOpaques; }
    void Execute(Engine::RenderPass& pass) override;
};

}  // namespace Pigmo::Minigames::Coloring
