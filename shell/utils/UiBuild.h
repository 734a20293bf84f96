#pragma once
// Small helpers for scene builders: rectangles placed in reference units (1920 x 1080), images,
// labels, procedurally drawn shapes (discs, rounded rectangles, arcs) for UI primitives, and the
// controls' icons.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pigmo::Utils::UiBuild {

// A rect of `size` whose centre sits `pos` from its parent's centre.
Engine::UI::RectTransform* AddRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                                   Engine::Vector2 size);
// A rect filling its parent.
Engine::UI::RectTransform* AddStretched(const std::string& name, Engine::Transform* parent);
Engine::UI::Image* AddImage(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                            Engine::Vector2 size, Engine::Color color, Engine::SpritePtr sprite = nullptr);
Engine::UI::Text* AddLabel(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                           Engine::Vector2 size, std::string text, int fontSize, Engine::Color color);

// White shapes with soft (anti-aliased) edges, for tinting.
Engine::TexturePtr Disc(int size);
Engine::TexturePtr RoundedRect(int width, int height, int radius);
// A star of `points` points, its inner corners at `innerRatio` of its outer radius.
Engine::TexturePtr Star(int size, int points = 5, float innerRatio = 0.45f);
// A ring from angle 0 (top) clockwise over `sweepDegrees`, fading along the sweep unless `fade` is off.
Engine::TexturePtr Arc(int size, float thickness, float sweepDegrees, bool fade = true);
Engine::SpritePtr SpriteOf(Engine::TexturePtr texture);

// A control's picture from content/ui/icons (made by tools/iconmaker from its vector source), in
// its own colours. A missing or unreadable icon is logged and gives null, so the caller's plain
// shape still shows.
Engine::SpritePtr Icon(const std::string& name);
// An image of the icon `icon` filling `size` at `pos`, drawn as it is (white tint); it lets
// touches through to the button under it.
Engine::UI::Image* AddIcon(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                           Engine::Vector2 size, const std::string& icon);

}  // namespace Pigmo::Utils::UiBuild
