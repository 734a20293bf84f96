#pragma once
// The painting's canvases: a ring of size undo steps + 1 render textures of one size, entry 0
// always the live canvas. A snapshot rotates the ring one step (the oldest canvas becomes live)
// and copies the previous live canvas into it; undo rotates back, without copying. Whoever
// shows or draws into the live canvas reads Live() after each change. The ring also keeps the
// live canvas's dirty rectangle for the display: a union of what was drawn since the display
// last took it, or the whole canvas after a rotation, clear or load.

#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace Pigmo::Minigames::Coloring {

class CanvasRing {
public:
    CanvasRing() = default;
    // Canvases named "RenderTextrure_{i}", blank (255, 255, 255, 0).
    void Create(int count, int width, int height);
    void Release();

    int Size() const { return int(_canvases.size()); }
    bool Empty() const { return _canvases.empty(); }
    const Engine::RenderTexturePtr& Live() const { return _canvases.front(); }
    const Engine::RenderTexturePtr& At(int i) const { return _canvases[size_t(i)]; }

    // new[i] = old[(i - 1) mod size], then entry 1 is copied into entry 0. Nothing with one canvas.
    void RotateForSnapshot();
    // new[i] = old[(i + 1) mod size].
    void RotateForUndo();

    void MarkDirty(const Engine::RectInt& r);
    void MarkAllDirty();
    // The rectangle changed since the last call, empty when none.
    Engine::RectInt TakeDirty();

    static int Mod(int x, int m) { return ((x % m) + m) % m; }

private:
    std::vector<Engine::RenderTexturePtr> _canvases;
    Engine::RectInt _dirty;
};

}  // namespace Pigmo::Minigames::Coloring
