/*
 * Builds RGBA32 textures for cameras to draw into, with or without a pixel buffer, and keeps the
 * active target plus a stack of saved ones. Both are held per thread, so a target made active on
 * one thread is not seen on another, and a push must be popped on its own thread.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <vector>

namespace Engine {

namespace {
thread_local RenderTexturePtr t_active;
thread_local std::vector<RenderTexturePtr> t_activeStack;
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(width, height, TextureFormat::RGBA32, std::move(name)), _depth(depth) {}

RenderTexturePtr RenderTexture::Create(int width, int height, int depth, std::string name) {
    return std::make_shared<RenderTexture>(width, height, depth, std::move(name));
}

RenderTexture::RenderTexture(int width, int height, int depth, std::string name, NoPixels)
    : Texture(width, height, TextureFormat::RGBA32, std::move(name), NoPixels{}), _depth(depth) {}

RenderTexturePtr RenderTexture::CreateWithoutPixels(int width, int height, int depth, std::string name) {
    return std::make_shared<RenderTexture>(width, height, depth, std::move(name), NoPixels{});
}

RenderTexturePtr RenderTexture::active() { return t_active; }
void RenderTexture::set_active(RenderTexturePtr target) { t_active = std::move(target); }
void RenderTexture::PushActive(RenderTexturePtr target) {
    // A null active target is saved too, so the matching pop restores "no target".
    t_activeStack.push_back(t_active);
    t_active = std::move(target);
}
void RenderTexture::PopActive() {
    if (t_activeStack.empty()) throw std::logic_error("RenderTexture.PopActive: nothing was pushed");
    t_active = std::move(t_activeStack.back());
    t_activeStack.pop_back();
}

}  // namespace Engine
