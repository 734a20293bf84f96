#include "coloring/painter/CanvasRing.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Pigmo::Minigames::Coloring {

void CanvasRing::Create(int count, int width, int height) {
    Release();
    _width = width;
    _height = height;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.name = "RenderTextrure_" + std::to_string(i);
        e.canvas = Engine::RenderTexture::Create(width, height, 32, e.name);
        e.canvas->Fill({255, 255, 255, 0});
        _entries.push_back(std::move(e));
    }
    Pack();
    MarkAllDirty();
}

void CanvasRing::Release() {
    _entries.clear();
    _dirty = {};
}

const Engine::RenderTexturePtr& CanvasRing::At(int i) const {
    Unpack(size_t(i));
    return _entries[size_t(i)].canvas;
}

const Engine::RenderTexturePtr& CanvasRing::NextLive() {
    Unpack(_entries.size() - 1, false);
    return _entries.back().canvas;
}

void CanvasRing::PackEntry(size_t i) {
    Entry& e = _entries[i];
    if (!e.canvas) return;
    const size_t n = size_t(_width) * size_t(_height);
    // Worth it only when the runs take well under the pixels' own size.
    const size_t limit = n / 4;
    const uint8_t* bytes = e.canvas->data();
    std::vector<uint32_t> runs;
    uint32_t value = 0, length = 0;
    for (size_t p = 0; p < n; ++p) {
        uint32_t v;
        std::memcpy(&v, bytes + p * 4, 4);
        if (length > 0 && v == value && length < UINT32_MAX) {
            ++length;
            continue;
        }
        if (length > 0) {
            runs.push_back(length);
            runs.push_back(value);
            if (runs.size() > limit) return;
        }
        value = v;
        length = 1;
    }
    if (length > 0) runs.push_back(length), runs.push_back(value);
    runs.shrink_to_fit();
    e.runs = std::move(runs);
    e.canvas.reset();
}

void CanvasRing::Unpack(size_t i, bool keepPixels) const {
    Entry& e = _entries[i];
    if (e.canvas) return;
    auto canvas = Engine::RenderTexture::Create(_width, _height, 32, e.name);
    if (keepPixels) {
        uint8_t* out = canvas->data();
        for (size_t r = 0; r + 1 < e.runs.size(); r += 2)
            for (uint32_t k = 0; k < e.runs[r]; ++k, out += 4) std::memcpy(out, &e.runs[r + 1], 4);
    }
    e.runs = {};
    e.canvas = std::move(canvas);
}

void CanvasRing::Pack() {
    for (size_t i = 1; i < _entries.size(); ++i) PackEntry(i);
}

void CanvasRing::RotateForSnapshot() {
    if (_entries.size() < 2) return;
    std::rotate(_entries.begin(), _entries.end() - 1, _entries.end());
    Unpack(0, false);  // overwritten whole just below
    _entries[0].canvas->CopyFrom(*_entries[1].canvas);
    PackEntry(1);
    // The live canvas holds the same pixels as before: nothing to redisplay.
}

void CanvasRing::RotateForUndo() {
    if (_entries.size() < 2) return;
    std::rotate(_entries.begin(), _entries.begin() + 1, _entries.end());
    Unpack(0);
    PackEntry(_entries.size() - 1);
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
    if (_entries.empty()) return;
    _dirty = {0, 0, _width, _height};
}

Engine::RectInt CanvasRing::TakeDirty() { return std::exchange(_dirty, Engine::RectInt{}); }

}  // namespace Pigmo::Minigames::Coloring
