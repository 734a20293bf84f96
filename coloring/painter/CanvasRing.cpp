#include "coloring/painter/CanvasRing.h"

#include <algorithm>
#include <utility>

namespace Pigmo::Minigames::Coloring {

void CanvasRing::Create(int count, int width, int height) {
    Release();
    for (int i = 0; i < count; ++i) {
        auto canvas = Engine::RenderTexture::Create(width, height, 32, "RenderTextrure_" + std::to_string(i));
        canvas->Fill({255, 255, 255, 0});
        _canvases.push_back(std::move(canvas));
    }
    MarkAllDirty();
}

void CanvasRing::Release() {
    _canvases.clear();
    _dirty = {};
}

void CanvasRing::RotateForSnapshot() {
    if (_canvases.size() < 2) return;
    std::rotate(_canvases.begin(), _canvases.end() - 1, _canvases.end());
    _canvases[0]->CopyFrom(*_canvases[1]);
    // The live canvas holds the same pixels as before: nothing to redisplay.
}

void CanvasRing::RotateForUndo() {
    if (_canvases.size() < 2) return;
    std::rotate(_canvases.begin(), _canvases.begin() + 1, _canvases.end());
    MarkAllDirty();
}

void CanvasRing::MarkDirty(const Engine::RectInt& r) {
    if (r.empty()) return;
    if (_dirty.empty()) {
        _dirty = r;
        return;
    }
    int x0 = std::min(_dirty.x, r.x), y0 = std::min(_dirty.y, r.y);
    int x1 = std::max(_dirty.xMax(), r.xMax()), y1 = std::max(_dirty.yMax(), r.yMax());
    _dirty = {x0, y0, x1 - x0, y1 - y0};
}

void CanvasRing::MarkAllDirty() {
    if (_canvases.empty()) return;
    _dirty = {0, 0, _canvases[0]->width(), _canvases[0]->height()};
}

Engine::RectInt CanvasRing::TakeDirty() { return std::exchange(_dirty, Engine::RectInt{}); }

}  // namespace Pigmo::Minigames::Coloring
