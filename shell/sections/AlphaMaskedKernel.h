#pragma once
// "Sprites/AlphaMasked": the main texture's colour with its alpha multiplied by the alpha of
// "_AlphaTex" at the same uv, times the vertex tint, blended over. A character wearing a saved
// coloring (laid out like its atlas page) keeps the outline of its own page.

#include <string_view>

#include "engine/render/ShaderKernel.h"

namespace Pigmo::Sections {

class AlphaMaskedKernel final : public Engine::ShaderKernel {
public:
    static constexpr std::string_view Name = "Sprites/AlphaMasked";
    static constexpr const char* kAlphaTex = "_AlphaTex";
    void DrawSpan(const Engine::DrawContext& ctx, const Engine::Span& span) const override;
    static void Register();
};

}  // namespace Pigmo::Sections
