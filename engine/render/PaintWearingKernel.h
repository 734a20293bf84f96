#pragma once
// "Sprites/PaintWearing": a character wearing a painting laid out like its atlas page. The colour
// comes from "_MainTex" (the painting; what is unpainted or transparent shows white), the alpha
// from "_AlphaTex" (the atlas page) at the same uv, both times the vertex tint; "_Effect" then
// pulls the colour towards its rgb by its alpha (clear by default: no effect). Blended over.

#include <string_view>

#include "engine/render/ShaderKernel.h"

namespace Engine {

class PaintWearingKernel final : public ShaderKernel {
public:
    static constexpr std::string_view Name = "Sprites/PaintWearing";
    static constexpr const char* kAlphaTex = "_AlphaTex";
    static constexpr const char* kEffect = "_Effect";
    bool BeginDraw(DrawContext& ctx) const override;
    void DrawSpan(const DrawContext& ctx, const Span& span) const override;
};

}  // namespace Engine
