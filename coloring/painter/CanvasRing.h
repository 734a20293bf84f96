#pragma once
// The painting's canvases: a ring of size undo steps + 1 render textures of one size, entry 0
// always the live canvas. A snapshot rotates the ring one step (the oldest canvas becomes live)
// and copies the previous live canvas into it; undo rotates back, without copying. Whoever
// shows or draws into the live canvas reads Live() after each change. The ring also keeps the
// live canvas's dirty rectangle for the display: a union of what was drawn since the display
// last took it, or the whole canvas after a rotation, clear or load.
// The canvases kept for undo are packed (runs of equal pixels; a child's picture is mostly
// flat colour), so a large ring costs little memory; a picture too busy to pack well stays as
// it is. At(i) unpacks the entry first, exactly as it was; Pack packs the ones read since.

#include <cstdint>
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

    int Size() const { return int(_entries.size()); }
    bool Empty() const { return _entries.empty(); }
    const Engine::RenderTexturePtr& Live() const { return _entries.front().canvas; }
    const Engine::RenderTexturePtr& At(int i) const;
    // The oldest canvas, which the next snapshot makes live and overwrites: not unpacked.
    const Engine::RenderTexturePtr& NextLive();

    // new[i] = old[(i - 1) mod size], then entry 1 is copied into entry 0. Nothing with one canvas.
    void RotateForSnapshot();
    // new[i] = old[(i + 1) mod size].
    void RotateForUndo();
    // Packs every entry but the live one that is not packed.
    void Pack();
    bool IsPacked(int i) const { return !_entries[size_t(i)].canvas; }

    void MarkDirty(const Engine::RectInt& r);
    void MarkAllDirty();
    // The rectangle changed since the last call, empty when none.
    Engine::RectInt TakeDirty();

    static int Mod(int x, int m) { return ((x % m) + m) % m; }

private:
    struct Entry {
        Engine::RenderTexturePtr canvas;  // null while packed
        std::vector<uint32_t> runs;       // (length, pixel) pairs while packed
        std::string name;
    };
    void PackEntry(size_t i);
    void Unpack(size_t i, bool keepPixels = true) const;

    mutable std::vector<Entry> _entries;
    int _width = 0, _height = 0;
    Engine::RectInt _dirty;
};

}  // namespace Pigmo::Minigames::Coloring
