/*
 * Creates UI objects from code and draws the simple shapes they use. The object helpers build on
 * AddRect or AddStretched, which fix how a rectangle is tied to its parent. The shape functions
 * measure the signed distance from each pixel centre to the outline and let Coverage turn it into
 * alpha, which smooths the edges. The pixels are white throughout, so the colour of the image
 * tints them.
 */
#include "shell/utils/UiBuild.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Utils::UiBuild {

using namespace Engine;

UI::RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<UI::RectTransform>();
    // Anchors and pivot are all in the middle, so `pos` is the offset between the centres of the
    // rectangle and its parent.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return rt;
}

UI::RectTransform* AddStretched(const std::string& name, Transform* parent) {
    auto* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<UI::RectTransform>();
    // The anchors span the whole parent and the extra size is zero, so the rectangle follows the
    // parent's size.
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rt;
}

UI::Image* AddImage(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color,
                    SpritePtr sprite) {
    auto* image = AddRect(name, parent, pos, size)->gameObject()->AddComponent<UI::Image>();
    image->set_color(color);
    if (sprite) image->set_sprite(std::move(sprite));
    return image;
}

UI::Text* AddLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, std::string text,
                   int fontSize, Color color) {
    auto* t = AddRect(name, parent, pos, size)->gameObject()->AddComponent<UI::Text>();
    t->set_text(std::move(text));
    t->set_fontSize(fontSize);
    t->set_color(color);
    t->set_alignment(UI::TextAnchor::MiddleCenter);
    // A longer translation shrinks inside its box rather than breaking a word or leaving the box.
    t->set_resizeTextForBestFit(true);
    // The lower limit is two fifths of the requested size but at least 12: 60 may shrink to 24,
    // while 20 stops at 12 instead of 8.
    t->set_resizeTextMinSize(std::max(12, fontSize * 2 / 5));
    t->raycastTarget = false;
    return t;
}

namespace {
// Coverage of a signed distance (negative inside) over one pixel.
uint8_t Coverage(float distance) { return uint8_t(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Only creates the texture; each caller writes all its pixels and then calls Apply.
TexturePtr White(int w, int h) {
    auto t = Texture::Create(w, h, TextureFormat::RGBA32);
    t->set_filterMode(FilterMode::Bilinear);
    return t;
}
}  // namespace

// An odd size rounds the radius down: 121 gives 60, which leaves a straight piece one pixel long
// on each side.
TexturePtr Disc(int size) { return RoundedRect(size, size, size / 2); }

TexturePtr RoundedRect(int width, int height, int radius) {
    auto t = White(width, height);
    float r = float(std::min(radius, std::min(width, height) / 2));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The distances from the centre are folded into one quarter, and `qx`, `qy` tell how
            // far the pixel lies past the straight part. For 100 by 100 with radius 20, the pixel
            // at (99.5, 50.5) gives 19.5 and 0, so `d` is -0.5 and it is opaque. The corner at
            // (99.5, 99.5) gives about 7.6 and is clear.
            float qx = std::max(std::abs(px - width * 0.5f) - (width * 0.5f - r), 0.0f);
            float qy = std::max(std::abs(py - height * 0.5f) - (height * 0.5f - r), 0.0f);
            float d = std::hypot(qx, qy) - r;
            t->SetPixel32(x, y, {255, 255, 255, Coverage(d)});
        }
    t->Apply();
    return t;
}

TexturePtr Star(int size, int points, float innerRatio) {
    auto t = White(size, size);
    points = std::max(3, points);
    // The tips stay one pixel short of the border, which leaves room for the soft edge.
    const float c = size * 0.5f, outer = c - 1, inner = outer * std::clamp(innerRatio, 0.05f, 1.0f);
    const float step = 3.14159265f / float(points);
    // The outline's corners, starting at the top.
    std::vector<Vector2> corners;
    // Even corners are tips and odd ones notches: five points make ten corners, 36 degrees apart.
    for (int i = 0; i < 2 * points; ++i) {
        float r = i % 2 ? inner : outer, a = 3.14159265f / 2 + step * float(i);
        corners.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vector2 q{x + 0.5f, y + 0.5f};
            float d = 1e30f;
            bool inside = false;
            // `j` trails `i` and starts at the last corner, so the closing edge is covered too.
            for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                Vector2 a = corners[j], b = corners[i];
                Vector2 ab{b.x - a.x, b.y - a.y};
                float len2 = ab.x * ab.x + ab.y * ab.y;
                // `k` is the nearest position along the edge, held between its two ends.
                float k = std::clamp(((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
                d = std::min(d, std::hypot(q.x - (a.x + k * ab.x), q.y - (a.y + k * ab.y)));
                // Each edge crossed to the right of the pixel flips `inside`, so an odd count
                // means inside. The first test also rules out level edges, which would divide by
                // zero.
                if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
                    inside = !inside;
            }
            t->SetPixel32(x, y, {255, 255, 255, Coverage(inside ? -d : d)});
        }
    t->Apply();
    return t;
}

TexturePtr Arc(int size, float thickness, float sweepDegrees, bool fade) {
    auto t = White(size, size);
    float c = size * 0.5f, outer = c - 1, inner = outer - thickness;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::hypot(dx, dy);
            // Negative between the two radii: with size 100 and thickness 10 these are 49 and 39,
            // and a distance of 44 gives -5.
            float ring = std::max(d - outer, inner - d);
            // Clockwise from the top: rows run bottom-up, so +y points up.
            float angle = std::atan2(dx, dy) * 180.0f / 3.14159265f;
            // The left half comes out negative and is wrapped: -90 becomes 270.
            if (angle < 0) angle += 360;
            // With fading, a sweep of 270 gives half strength at 135 degrees. Past the sweep the
            // alpha drops straight to zero.
            float along = angle <= sweepDegrees ? (fade ? 1.0f - angle / sweepDegrees : 1.0f) : 0.0f;
            float a = Coverage(ring) / 255.0f * along;
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(a * 255.0f + 0.5f)});
        }
    t->Apply();
    return t;
}

SpritePtr SpriteOf(TexturePtr texture) { return Sprite::Create(std::move(texture)); }

SpritePtr Icon(const std::string& name) {
    auto asset = Engine::Resources::Load<Engine::TextureAsset>("ui/icons/" + name);
    if (!asset || !asset->texture) {
        Engine::Log::Error("[UiBuild] icon ui/icons/" + name + " is missing; the control shows its plain shape");
        return nullptr;
    }
    return Sprite::Create(asset->texture);
}

Engine::UI::Image* AddIcon(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                           const std::string& icon) {
    auto sprite = Icon(icon);
    // A missing icon gets zero alpha, so it stays invisible instead of showing as a white block,
    // and the caller still receives a usable image.
    auto* image = AddImage(name, parent, pos, size, sprite ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0), sprite);
    image->raycastTarget = false;
    return image;
}

}  // namespace Pigmo::Utils::UiBuild
