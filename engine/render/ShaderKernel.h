#pragma once
// Shader kinds as C++ kernels, registered by name. The raster cuts every draw into horizontal
// spans of covered pixels (already clipped and masked) and hands each to the material's kernel
// with its interpolated uv and color. A kernel includes nothing from the scene and allocates
// nothing per span. Built in: "Sprites/Default" (texture x tint, alpha blend; also "UI/Default"),
// "Sprites/Additive", "Sprites/AlphaTint" (the texture's alpha tinted by the color: Alpha8
// outlines) and "Sprites/Premultiplied". Other subsystems register their own kernels the same way.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"

namespace Engine {

class RenderPass;

// One run of covered pixels in a target row.
struct Span {
    int x = 0, y = 0, count = 0;
    uint8_t* dst = nullptr;  // the target's RGBA pixel at (x, y)
    double u = 0, v = 0;     // uv at the centre of the first pixel
    double du = 0, dv = 0;   // uv step per pixel
    Color color, dcolor;     // vertex color x material "_Color" at the first pixel, and its step
    bool flatColor = true;   // dcolor is zero
};

// What a kernel reads for one draw: the target, the material and the renderer's overrides.
class DrawContext {
public:
    DrawContext(RenderPass& pass, const Material& material, const MaterialPropertyBlock* block);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    RenderPass& pass() const { return _pass; }
    Texture& target() const;
    const Material& material() const { return _material; }

    // The renderer's block first, then the material.
    const MaterialPropertyBlock::Property* Find(int id) const;
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    float GetFloat(int id, float fallback = 0) const;
    Color GetColor(int id, Color fallback = Color::clear()) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    // A texture that is the target itself reads from a snapshot taken before this draw, so a
    // draw never samples pixels it is writing.
    const Texture* GetTexture(int id) const;
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureOffset(int id) const;

    // "_MainTex" (or null) and a walk over it for a span, with its scale and offset applied.
    const Texture* mainTexture() const { return _main; }
    PixelOps::TexelWalk MainWalk(const Span& s) const;

    // Free for the kernel between BeginDraw and its spans.
    void* user = nullptr;
    Color32 user32;

private:
    RenderPass& _pass;
    const Material& _material;
    const MaterialPropertyBlock* _block;
    const Texture* _main = nullptr;
    Vector2 _mainScale{1, 1}, _mainOffset;
    mutable std::unique_ptr<Texture> _snapshot;
};

class ShaderKernel {
public:
    virtual ~ShaderKernel() = default;
    // Once per draw before its spans; returning false skips the draw (a kernel may only set
    // state for later draws of the same render, kept with RenderPass::State).
    virtual bool BeginDraw(DrawContext&) const { return true; }
    virtual void DrawSpan(const DrawContext& ctx, const Span& span) const = 0;
};

namespace ShaderKernels {
inline constexpr std::string_view DefaultName = "Sprites/Default";
// Replaces a kernel of the same name.
void Register(std::string name, std::shared_ptr<const ShaderKernel> kernel);
const ShaderKernel* Find(std::string_view name);
}  // namespace ShaderKernels

}  // namespace Engine
