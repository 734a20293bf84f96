/*
 * Turns a moving touch into sprites for the paint camera to record. BeginPaint dresses the whole
 * pool for one tool and shows the first stamp, Paint spreads stamps between the last accepted
 * point and the new one, and EndPaint hides them and forgets the tool. Initialize has to run
 * before the first stroke, since it makes the materials the stamps wear. Both stroke steps share
 * _prevPos, kept in view coordinates.
 */
#include "animated/paint/PaintToolController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::AnimatedColoring {

namespace {
const int kPaperTex = Engine::PropertyId("_PaperTex");
const int kPatternTex = Engine::PropertyId("_PatternTex");

void Show(Engine::SpriteRenderer* s, bool on) {
    if (s && s->enabled() != on) s->set_enabled(on);
}
}  // namespace

void PaintToolController::Initialize() {
    // Strokes write textures into the draw material, so they work on copies and leave the
    // designer's materials unchanged.
    _sharedDrawMaterial = _drawMaterial ? std::make_shared<Engine::Material>(*_drawMaterial) : nullptr;
    _sharedEraseMaterial = _eraseMaterial ? std::make_shared<Engine::Material>(*_eraseMaterial) : nullptr;
    for (size_t i = 0; i < _spriteRenderers.size(); ++i)
        if (auto* s = _spriteRenderers[i]) {
            s->set_enabled(false);
            // Later pool entries draw over earlier ones, so overlaps follow the order of the path.
            s->set_sortingOrder(int(i));
        }
}

int PaintToolController::StampCount(const PaintToolConfig& tool, float distance) const {
    const int pool = int(_spriteRenderers.size());
    // Written as a negated test so that NaN is refused along with zero and negative spacing.
    if (!(tool._repeatDist > 0)) return 0;
    float quotient = distance / tool._repeatDist;
    if (!std::isfinite(quotient)) return 0;
    // Clamped before the conversion: the pool bounds the count anyway.
    quotient = std::clamp(quotient, 0.0f, float(pool));
    // One more than the gaps: a distance of 0.35 with spacing 0.1 gives 3.5, rounded up to 4, so 5
    // stamps, if _repeatCount and the pool allow that many. A distance of 0 still gives one.
    int n = int(std::ceil(quotient)) + 1;
    return std::max(0, std::min({n, tool._repeatCount, pool}));
}

void PaintToolController::BeginPaint(PaintToolConfig* tool, float toolScale, Engine::Vector2 p) {
    _paintToolConfig = tool;
    if (!tool) return;
    Engine::Color color = tool->Color();
    Engine::TexturePtr pattern = tool->Pattern();
    if (_sharedDrawMaterial) {
        _sharedDrawMaterial->SetTexture(kPaperTex, tool->_paperTexture);
        _sharedDrawMaterial->SetTexture(kPatternTex, pattern);
        _sharedDrawMaterial->SetTextureScale(kPatternTex, tool->_patternScale);
    }
    color.a = tool->_alpha;
    Engine::Vector2 q = Map(p);
    for (size_t i = 0; i < _spriteRenderers.size(); ++i) {
        Engine::SpriteRenderer* stamp = _spriteRenderers[i];
        if (!stamp) continue;
        stamp->set_sharedMaterial(tool->_erase ? _sharedEraseMaterial : _sharedDrawMaterial);
        stamp->set_sprite(tool->_brushSprite);
        stamp->set_size(tool->_size);
        stamp->set_drawMode(tool->_tile ? Engine::SpriteDrawMode::Tiled : Engine::SpriteDrawMode::Simple);
        stamp->set_color(color);
        Engine::Transform* t = stamp->transform();
        // The angle is drawn once per stamp and stroke; Paint moves the stamps but does not turn
        // them again.
        float angle = tool->_randomRotate ? float(_random.Range(0, 360)) : 0.0f;
        t->set_localEulerAngles({0, 0, angle});
        t->set_localScale({tool->_scale.x * toolScale, tool->_scale.y * toolScale, 0});
        Engine::Vector2 at = tool->_move ? q : _paintOffset;
        t->set_localPosition({at.x, at.y, 0});
        Show(stamp, i == 0);
    }
    _prevPos = q;
}

void PaintToolController::Paint(Engine::Vector2 p) {
    PaintToolConfig* tool = _paintToolConfig;
    // A tool marked _once keeps the stamp from BeginPaint in place until EndPaint.
    if (!tool || tool->_once) return;
    Engine::Vector2 q = Map(p);
    float d = (q - _prevPos).Magnitude();
    // _prevPos is left alone on a short move, so slow movement adds up over several frames until
    // it passes _minDist.
    if (!(d > tool->_minDist)) {
        for (auto* s : _spriteRenderers) Show(s, false);
        return;
    }
    const int n = StampCount(*tool, d);
    for (int i = 0; i < int(_spriteRenderers.size()); ++i) {
        Engine::SpriteRenderer* stamp = _spriteRenderers[size_t(i)];
        if (!stamp) continue;
        if (i < n && tool->_move) {
            // Stamps start at the previous point and stop short of the new one, where the next
            // move begins. With n = 5 they lie at 0, 0.2, 0.4, 0.6 and 0.8 of the way.
            Engine::Vector2 at = _prevPos + (q - _prevPos) * std::min(float(i) / float(n), 1.0f);
            stamp->transform()->set_localPosition({at.x, at.y, 0});
        }
        Show(stamp, i < n);
    }
    _prevPos = q;
}

void PaintToolController::EndPaint() {
    for (auto* s : _spriteRenderers) Show(s, false);
    _paintToolConfig = nullptr;
}

}  // namespace Pigmo::Minigames::AnimatedColoring
