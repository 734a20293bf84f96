#pragma once
// A pass injected into one camera's render: queued with Camera::EnqueuePass (typically from the
// camera's pre-render event) and run once, after the camera's own clear and before its renderers.

#include <string>

namespace Engine {

class RenderPass;

enum class RenderPassEvent { BeforeRenderingOpaques = 250 };

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::BeforeRenderingOpaques;
    virtual void Execute(RenderPass& pass) = 0;
};

}  // namespace Engine
