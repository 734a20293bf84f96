/*
 * Drives a pool of sprite renderers through one stroke: Initialize prepares the materials,
 * BeginPaint dresses the stamps for a tool, Paint moves them along each frame's segment, and
 * EndPaint hides them. An animated tool first grows the first stamp to full size and only then
 * lays stamps along the path. The tool is kept by pointer until EndPaint, so it must live that
 * long.
 */
#include "coloring/tools/ToolController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Coloring {

void ToolController::Initialize() {
    // Copies, because BeginPaint writes textures into the draw material and the designer's own
    // should stay as it was.
    _sharedDrawMaterial = _drawMaterial ? std::make_shared<Engine::Material>(*_drawMaterial) : nullptr;
    _sharedEraseMaterial = _eraseMaterial ? std::make_shared<Engine::Material>(*_eraseMaterial) : nullptr;
    for (size_t i = 0; i < _spriteRenderers.size(); ++i) {
        Engine::SpriteRenderer* stamp = _spriteRenderers[i];
        if (!stamp) continue;
        stamp->set_enabled(false);
        stamp->set_sharedMaterial(_sharedDrawMaterial);
        stamp->set_sortingOrder(int(i));
    }
}

void ToolController::BeginPaint(ToolOptions* tool, Engine::Vector2 position) {
    if (!tool) return;
    _animation = tool->_animated;
    if (_animation) _animationLast = true;
    _toolOptions = tool;
    _animationDuration = tool->_animationDuration;
    _animationTimer = 0;

    if (_sharedDrawMaterial) {
        _sharedDrawMaterial->SetTexture("_PaperTex", tool->_paperTexture);
        Engine::TexturePtr pattern = tool->Pattern();
        _sharedDrawMaterial->SetTexture("_PatternTex", pattern);
        if (pattern)
            _sharedDrawMaterial->SetTextureScale("_PatternTex",
                                                 {tool->_patternScale.x * tool->_compensationScale.x,
                                                  tool->_patternScale.y * tool->_compensationScale.y});
    }
    Engine::Color color = tool->Color();
    color.a = tool->_alpha;
    for (size_t i = 0; i < _spriteRenderers.size(); ++i) {
        Engine::SpriteRenderer* stamp = _spriteRenderers[i];
        if (!stamp) continue;
        stamp->set_sharedMaterial(tool->_erase ? _sharedEraseMaterial : _sharedDrawMaterial);
        stamp->set_sprite(tool->_type == PaintTool::Stamp ? tool->_stampSprite : tool->_brushSprite);
        stamp->set_drawMode(tool->_tile ? Engine::SpriteDrawMode::Tiled : Engine::SpriteDrawMode::Simple);
        stamp->set_size(tool->_size);
        stamp->set_color(color);
        Engine::Transform* t = stamp->transform();
        // Each stamp draws its own angle here and keeps it for the whole stroke.
        float angle = tool->_randomRotate ? float(_random.Range(0, 360)) : 0.0f;
        t->set_localEulerAngles({0, 0, angle});
        // An animated tool starts at one hundredth, and Paint grows it from there.
        Engine::Vector2 scale = tool->_animated ? Engine::Vector2{0.01f, 0.01f} : tool->_scale;
        t->set_localScale({scale.x, scale.y, 0});
        // A tool that neither animates nor moves is stamped at the centre of the paint area,
        // wherever the stroke began.
        Engine::Vector2 at = (tool->_animated || tool->_move) ? position : Engine::Vector2{0, 0};
        t->set_localPosition({at.x, at.y, 0});
        stamp->set_enabled(i == 0);
    }
    _prevWorldPos = position;
    _rendering = true;
}

void ToolController::SetStamp(Engine::SpriteRenderer* stamp, Engine::Vector2 position, bool show) {
    if (!stamp) return;
    stamp->transform()->set_localPosition({position.x, position.y, 0});
    if (show) stamp->set_enabled(true);
}

void ToolController::Paint(Engine::Vector2 position, float dt) {
    ToolOptions* tool = _toolOptions;
    if (!tool) return;
    const float distance = Engine::Vector2::Distance(_prevWorldPos, position);
    if (!tool->_animated) {
        // A _once tool keeps showing what BeginPaint set up; nothing changes until EndPaint.
        if (tool->_once) return;
        // _prevWorldPos is left alone here, so small moves add up: with _minDist 5, a first move
        // of 3 draws nothing, and another 3 the same way makes 6 and draws.
        if (distance <= tool->_minDist) {
            for (auto* stamp : _spriteRenderers)
                if (stamp) stamp->set_enabled(false);
            _rendering = false;
            return;
        }
    }
    if (_animation) {
        if (_animationLast) {
            _animationTimer += dt;
            if (_animationTimer > _animationDuration) {
                // The clamp makes the last animation frame land exactly on full size.
                _animationTimer = _animationDuration;
                _animationLast = false;
            }
            Engine::Vector2 scale = tool->_scale;
            if (tool->_animated) {
                // Squaring the progress makes the growth start slowly: halfway through, k is 0.5
                // and the scale a quarter of full.
                float k = _animationDuration > 0 ? _animationTimer / _animationDuration : 1.0f;
                scale = {scale.x * k * k, scale.y * k * k};
            }
            if (!_spriteRenderers.empty() && _spriteRenderers[0]) {
                _spriteRenderers[0]->transform()->set_localScale({scale.x, scale.y, 0});
                _spriteRenderers[0]->set_enabled(true);
            }
            _prevWorldPos = position;
            _rendering = true;
            return;
        }
        _animation = false;
    }
    if (!_spriteRenderers.empty()) {
        const int limit = std::min<int>(tool->_repeatCount, int(_spriteRenderers.size()));
        // A spacing of zero or less (or NaN) would make the count infinite: use the limit.
        int n = limit;
        // Distance 25 at spacing 10 gives ceil(2.5) + 1 = 4 stamps, at t = 0, 0.25, 0.5 and 0.75;
        // the end point is left to the next segment, which starts there. The count is compared as
        // a double, so a huge one never reaches the int cast.
        if (tool->_repeatDist > 0) {
            double q = std::ceil(double(distance) / double(tool->_repeatDist)) + 1;
            if (q < double(limit)) n = int(q);
        }
        if (tool->_animated || tool->_move) {
            for (int i = 0; i < n; ++i) {
                float t = std::min(1.0f, float(i) / float(n));
                SetStamp(_spriteRenderers[size_t(i)], _prevWorldPos + (position - _prevWorldPos) * t, true);
            }
        }
    }
    _prevWorldPos = position;
    _rendering = true;
}

void ToolController::EndPaint() {
    for (auto* stamp : _spriteRenderers)
        if (stamp) stamp->set_enabled(false);
    // With no tool set, Paint does nothing until the next BeginPaint.
    _toolOptions = nullptr;
    _rendering = false;
}

}  // namespace Pigmo::Minigames::Coloring
