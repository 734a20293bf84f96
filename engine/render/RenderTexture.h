#pragma once
// A texture a camera can draw into (always RGBA32), and the process-wide active render target
// that ReadPixels reads: set it directly, or push and pop it around a piece of work.

#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class RenderTexture : public Texture {
public:
    // The depth request is kept for callers that read it back; the CPU raster has no depth test.
    RenderTexture(int width, int height, int depth = 0, std::string name = {});
    static RenderTexturePtr Create(int width, int height, int depth = 0, std::string name = {});
    // With no pixel buffer until GivePixels: nothing allocated or cleared.
    RenderTexture(int width, int height, int depth, std::string name, NoPixels);
    static RenderTexturePtr CreateWithoutPixels(int width, int height, int depth = 0, std::string name = {});

    int depth() const { return _depth; }

    static RenderTexturePtr active();
    static void set_active(RenderTexturePtr target);
    // Saves the current active target and makes `target` active; PopActive restores it.
    static void PushActive(RenderTexturePtr target);
    static void PopActive();

private:
    int _depth;
};

}  // namespace Engine
