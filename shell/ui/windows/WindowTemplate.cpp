/*
 * Builds window trees and their shared controls in code, drawing panels, buttons and the close
 * mark as generated sprites. BuildWindowTree makes the object, its animator and the Root, Dim,
 * Frame and Paper layers; content is then added under the returned frame. The button builders
 * share one pattern: an image, a Button that uses it as target graphic, and a label or icon on
 * top. LocalizeLabel ties a text to a term.
 */
#include "shell/ui/windows/WindowTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ConfigReader.h"
#include "engine/localization/Localize.h"
#include "engine/ui/Canvas.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

namespace {
// A white "X" of two rounded strokes, for tinting.
TexturePtr Cross(int size, float thickness) {
    auto t = Texture::Create(size, size, TextureFormat::RGBA32, "Cross");
    // For size 80 and thickness 16 the centre is 40, each stroke reaches 24 from it along both
    // axes, and half the thickness is 8.
    float c = size * 0.5f, arm = size * 0.3f, half = thickness * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the 0.5, with the middle of the texture as
            // origin.
            float px = x + 0.5f - c, py = y + 0.5f - c;
            float d = 1e9f;
            for (float s : {1.0f, -1.0f}) {
                // Distance to the segment from (-arm, -s*arm) to (arm, s*arm).
                float ax = -arm, ay = -s * arm, bx = arm, by = s * arm;
                float vx = bx - ax, vy = by - ay;
                // h is the nearest point's place along the stroke, 0 to 1. The clamp stops it at
                // the ends, which makes them round.
                float h = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
                // Negative inside a stroke; taking the smaller of both distances joins the two
                // strokes into one shape.
                d = std::min(d, std::hypot(px - ax - h * vx, py - ay - h * vy) - half);
            }
            // Fades the edge over one pixel: d of -0.5 or less gives 255, 0 gives 128, and 0.5 or
            // more gives 0.
            uint8_t a = uint8_t(std::clamp(0.5f - d, 0.0f, 1.0f) * 255 + 0.5f);
            t->SetPixel32(x, y, {255, 255, 255, a});
        }
    t->Apply();
    return t;
}

// Panels are drawn at half their size and stretched: the soft edges stay smooth, and building the
// app's windows at start-up stays cheap.
SpritePtr Panel(Vector2 size, float radius) {
    // A 1200 by 640 panel with radius 64 is drawn as 600 by 320 with radius 32. The lower limit of
    // 1 keeps tiny sizes from becoming an empty texture.
    return SpriteOf(RoundedRect(std::max(1, int(size.x * 0.5f)), std::max(1, int(size.y * 0.5f)),
                                std::max(1, int(radius * 0.5f))));
}
}  // namespace

AnimatorControllerPtr WindowAnimatorController() {
    // The asset type has to be registered before the load; the check avoids registering it again.
    if (!ConfigRegistry::Contains("AnimatorController")) AnimatorControllerAsset::RegisterAssetType();
    auto asset = Resources::Load<AnimatorControllerAsset>("ui/animators/Window");
    return asset ? asset->controller : nullptr;
}

WindowTemplateParts BuildWindowTree(const std::string& name, Transform* parent, Vector2 frameSize) {
    WindowTemplateParts parts;
    auto* rect = AddStretched(name, parent);
    parts.object = rect->gameObject();
    parts.object->AddComponent<Engine::UI::CanvasGroup>();
    auto* animator = parts.object->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(WindowAnimatorController());

    // Must stay the first child of the window object, because Window::Awake takes the first child
    // as the visual root.
    auto* root = AddStretched("Root", rect);
    // Hidden until the animator first shows it, so a new window never flashes on screen.
    root->gameObject()->SetActive(false);
    parts.dim = AddImage("Dim", root, {0, 0}, {0, 0}, Color(0.08f, 0.06f, 0.2f, 0.6f));
    // Created with no size, then anchored to opposite corners so that it covers Root at any screen
    // size.
    dynamic_cast<Engine::UI::RectTransform*>(parts.dim->transform())
        ->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* edge = AddImage("Frame", root, {0, 0}, frameSize, Palette::kFrameEdge, Panel(frameSize, 64));
    parts.frame = dynamic_cast<Engine::UI::RectTransform*>(edge->transform());
    // Leaves a 14 unit border of the frame colour on each side: 1200 by 640 gives 1172 by 612.
    Vector2 paper{frameSize.x - 28, frameSize.y - 28};
    AddImage("Paper", parts.frame, {0, 0}, paper, Palette::kPaper, Panel(paper, 52))->raycastTarget = false;
    return parts;
}

Engine::UI::Button* AddTextButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                  Color color, std::string text, int fontSize) {
    // The corner radius is 0.3 of the shorter side, so a 320 by 130 button gets 39.
    auto* image = AddImage(name, parent, position, size, color, Panel(size, std::min(size.x, size.y) * 0.3f));
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    AddLabel("Label", image->transform(), {0, 0}, size, std::move(text), fontSize, Color::white());
    return button;
}

Engine::UI::Button* AddIconButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                  Color color, const std::string& icon) {
    auto* image = AddImage(name, parent, position, size, color, Panel(size, std::min(size.x, size.y) * 0.3f));
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    float side = std::min(size.x, size.y) * 0.72f;
    AddIcon("Icon", image->transform(), {0, 0}, {side, side}, icon);
    return button;
}

Engine::UI::Button* AddCloseButton(Engine::UI::RectTransform* frame) {
    // sizeDelta equals the size only while the anchors coincide, so the frame must not be a
    // stretched rect.
    Vector2 half = frame->sizeDelta() * 0.5f;
    // On a 1200 by 640 frame the centre is at (570, 290), so the disc of radius 65 sticks out 35
    // past both edges.
    auto* image = AddImage("Close", frame, {half.x - 30, half.y - 30}, {130, 130}, Palette::kClose,
                           SpriteOf(Disc(130)));
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    AddImage("X", image->transform(), {0, 0}, {80, 80}, Color::white(), SpriteOf(Cross(80, 16)))
        ->raycastTarget = false;
    return button;
}

void LocalizeLabel(Engine::UI::Text* label, const std::string& term) {
    // The term itself is the text until localization replaces it. The label must not be null.
    label->set_text(term);
    label->gameObject()->AddComponent<Localization::Localize>()->mTerm = term;
}

Engine::UI::Text* AddLocalizedLabel(const std::string& name, Transform* parent, Vector2 position,
                                    Vector2 size, const std::string& term, int fontSize, Color color) {
    auto* label = AddLabel(name, parent, position, size, term, fontSize, color);
    LocalizeLabel(label, term);
    return label;
}

}  // namespace Pigmo::UI::Windows
