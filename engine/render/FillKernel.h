#pragma once
// "Sprites/Fill": the texture's colour pulled towards "_FillColor" by "_FillPhase" (0 keeps the
// texture, 1 gives the flat colour), the texture's alpha kept, times the vertex tint, blended
// over. With phase 1 and white it draws a white silhouette of whatever the texture shows.

#include "engine/render/ShaderKernel.h"

namespace Engine {

class FillKernel final : public ShaderKernel {
public:
    static constexpr std::string_view Name = "Sprites/Fill";
    void DrawSpan(const DrawContext& ctx, const Span& span) const override;
};

}  // namespace Engine
