#pragma once
// The painting's canvases: a ring of size undo steps + 1 render textures of one size, entry 0
// always the live canvas. A snapshot moves every entry's pixels one step back (the oldest are
// dropped) and entry 1 then holds what the live canvas holds; undo moves them forward again. The
// live canvas is one texture for the ring's whole life: snapshots and undos move pixels, never
// textures, so whoever shows or draws into it is aimed once. The ring also keeps the live
// canvas's dirty rectangle for the display: a union of what was drawn since the display last took
// it, and after an undo the tiles it rewrote.
//
// Only the live canvas holds a full pixel buffer. The earlier entries are kept as tiles: a tile
// of one colour is a colour, a tile an entry shares with its neighbour in the ring is stored
// once, and only the rest is stored. The ring knows which tiles were drawn on since each step
// (from the rectangles drawing marks dirty), so a snapshot packs and an undo rewrites only
// those, and a blank or lightly painted ring costs little more than one canvas. Nobody draws into
// an earlier entry; At() unpacks one into its texture for a reader that wants its pixels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace Pigmo::Minigames::Coloring {

// A canvas's pixels as square tiles (edge tiles clipped), each one colour or its own pixels.
struct CanvasTiles {
    static constexpr int kSide = 64;
    struct Tile {
        uint32_t colour = 0;                                  // when pixels is null
        std::shared_ptr<const std::vector<uint32_t>> pixels;  // the tile's rows, bottom-up
    };
    int width = 0, height = 0, columns = 0, rows = 0;
    std::vector<Tile> tiles;

    // Every tile of one colour (RGBA bytes as they lie in memory), reading no pixels.
    static std::shared_ptr<const CanvasTiles> Uniform(int width, int height, uint32_t colour);
    // Packs RGBA32 pixels (width * height, rows bottom-up).
    static std::shared_ptr<const CanvasTiles> Pack(const uint8_t* pixels, int width, int height);
    // `pixels` where `changed` is set, `near`'s tiles (same size) elsewhere.
    static std::shared_ptr<const CanvasTiles> Repack(const uint8_t* pixels, const CanvasTiles& near,
                                                     const std::vector<uint8_t>& changed);
    void Unpack(uint8_t* pixels) const;
    // Writes the tiles where `changed` is set.
    void UnpackChanged(uint8_t* pixels, const std::vector<uint8_t>& changed) const;
    // Whether tile k of `pixels` holds this tile's pixels.
    bool Holds(const uint8_t* pixels, size_t k) const;
};

class CanvasRing {
public:
    CanvasRing() = default;
    // Canvases named "RenderTextrure_{i}", blank (255, 255, 255, 0).
    void Create(int count, int width, int height);
    void Release();

    int Size() const { return int(_slots.size()); }
    bool Empty() const { return _slots.empty(); }
    const Engine::RenderTexturePtr& Live() const { return _slots.front().canvas; }
    // Entry i with its pixels (an earlier entry is unpacked into its texture until the next
    // rotation).
    const Engine::RenderTexturePtr& At(int i) const;
    // Entry i as a handle, its pixels not unpacked.
    const Engine::RenderTexturePtr& Handle(int i) const { return _slots[size_t(i)].canvas; }

    // The pixels of new[i] = old[(i - 1) mod size], and entry 0 then holds entry 1's pixels.
    // Nothing with one canvas.
    void RotateForSnapshot();
    // The pixels of new[i] = old[(i + 1) mod size].
    void RotateForUndo();
    // Every earlier entry takes the live canvas's pixels: after a clear or a load of the live
    // one, the same as drawing that into each.
    void CopyLiveToAll();
    // Right after a snapshot, before the live canvas is overwritten whole (a clear): entry 1
    // keeps the live canvas's buffer as its pixels, so that an undo swaps the two buffers back
    // instead of rewriting every tile, and the live canvas takes a new buffer.
    void KeepLiveBeforeOverwrite();
    // The live canvas was just overwritten with one colour (RGBA bytes as they lie in memory):
    // packing it reads nothing, until the next drawing marks it.
    void MarkLiveUniform(uint32_t colour);

    // Bytes of pixels the ring holds: the live canvas, the earlier entries' stored tiles (each
    // shared tile once) and any entry unpacked for a reader.
    size_t HeldBytes() const;

    void MarkDirty(const Engine::RectInt& r);
    void MarkAllDirty();
    // The rectangle changed since the last call, empty when none.
    Engine::RectInt TakeDirty();

    static int Mod(int x, int m) { return ((x % m) + m) % m; }

private:
    struct Slot {
        Engine::RenderTexturePtr canvas;
        std::shared_ptr<const CanvasTiles> tiles;  // null for the live canvas
        // Tiles where this entry may differ from the next earlier one; all of them for the
        // back entry, which has none.
        std::vector<uint8_t> changed;
    };
    // The live canvas packed: all of it, or only what changed since entry 1.
    std::shared_ptr<const CanvasTiles> PackLive() const;
    std::shared_ptr<const CanvasTiles> RepackLive() const;
    static void Unpack(const Slot& slot, std::vector<uint8_t> buffer);
    void MarkTiles(const Engine::RectInt& r);
    // The pixel box of the set tiles, empty when none.
    Engine::RectInt TilesBox(const std::vector<uint8_t>& tiles) const;
    void UniteDirty(const Engine::RectInt& r);
    // Drops the buffers unpacked for readers: the tiles still hold those entries.
    void DropUnpacked();

    std::vector<Slot> _slots;
    Engine::RectInt _dirty;
    bool _liveUniform = false;
    uint32_t _liveColour = 0;
    // Tiles drawn on since the live canvas last equalled entry 1.
    std::vector<uint8_t> _changed;
    int _columns = 0, _rows = 0;
};

}  // namespace Pigmo::Minigames::Coloring
