/*
 * Stores a canvas's undo history as 64-pixel tiles and moves it back and forth around one live
 * pixel buffer. Drawing reports rectangles, which set flags in a per-tile map; a snapshot or undo
 * then packs or rewrites just the flagged tiles and shares the others by pointer. Each entry has
 * such a map against its next earlier neighbour, and the maps rotate together with the tiles they
 * describe. All of this rests on one rule: whoever draws into the live canvas must mark what was
 * drawn, or the history keeps old pixels. The display's dirty rectangle is tracked apart from the
 * maps and is emptied only when taken or released.
 */
#include "coloring/painter/CanvasRing.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_set>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Pigmo::Minigames::Coloring {

namespace {
constexpr int kSide = CanvasTiles::kSide;

// A canvas's pixel buffer, zeroed. A brush lands anywhere on a canvas of many megabytes, a row
// a page apart: on large pages its rows cost far fewer address-translation misses.
std::vector<uint8_t> CanvasBuffer(size_t bytes) {
    std::vector<uint8_t> buffer;
    // Reserving first gives an address without writing to the memory, so the hint below is in
    // place before resize() zeroes the pages and makes the system back them.
    buffer.reserve(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    // The start is rounded up and the end down to 2 MiB, so the hint covers only whole large pages
    // inside the buffer. A 4 MiB buffer at address 5 MiB gives 6 to 8 MiB; a small one may give
    // end <= begin and gets no hint.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(buffer.data()) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer.data()) + bytes) & ~(kLarge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
#endif
    buffer.resize(bytes);
    return buffer;
}

// A row of kSide pixels of one colour, to compare rows against and fill them from.
struct ColourRow {
    uint32_t px[kSide];
    explicit ColourRow(uint32_t c) { std::fill_n(px, kSide, c); }
};

// Where tile k lies in a canvas of `width` by `height` pixels with `columns` tiles a row.
struct TileBox {
    int tw, th;
    size_t offset, stride, rowBytes;
    TileBox(size_t k, int columns, int width, int height) {
        const int x0 = int(k % size_t(columns)) * kSide, y0 = int(k / size_t(columns)) * kSide;
        // Tiles on the right and top edges are clipped. For 150 by 100 pixels in 3 columns, tile 5
        // starts at x 128, y 64 and is 22 by 36; its stride is 600 bytes, its offset 64 * 600 +
        // 128 * 4 = 38912 and its row 88 bytes.
        tw = std::min(kSide, width - x0), th = std::min(kSide, height - y0);
        stride = size_t(width) * 4;
        offset = size_t(y0) * stride + size_t(x0) * 4;
        rowBytes = size_t(tw) * 4;
    }
};

bool IsUniform(const uint8_t* origin, const TileBox& b, uint32_t c) {
    const ColourRow row(c);
    for (int y = 0; y < b.th; ++y)
        if (std::memcmp(origin + size_t(y) * b.stride, row.px, b.rowBytes) != 0) return false;
    return true;
}

// The first pixel is the only colour the tile could be uniform in, so one comparison pass decides.
// Otherwise the rows are copied without gaps, tw pixels each, and UnpackTile and Holds must step
// through them by tw rather than by the canvas stride.
CanvasTiles::Tile PackTile(const uint8_t* pixels, const TileBox& b) {
    const uint8_t* origin = pixels + b.offset;
    uint32_t first;
    std::memcpy(&first, origin, 4);
    if (IsUniform(origin, b, first)) return {first, nullptr};
    auto copy = std::make_shared<std::vector<uint32_t>>(size_t(b.tw) * size_t(b.th));
    for (int y = 0; y < b.th; ++y)
        std::memcpy(copy->data() + size_t(y) * size_t(b.tw), origin + size_t(y) * b.stride, b.rowBytes);
    return {0, std::move(copy)};
}

void UnpackTile(const CanvasTiles::Tile& t, uint8_t* pixels, const TileBox& b) {
    uint8_t* origin = pixels + b.offset;
    if (t.pixels) {
        for (int y = 0; y < b.th; ++y)
            std::memcpy(origin + size_t(y) * b.stride, t.pixels->data() + size_t(y) * size_t(b.tw),
                        b.rowBytes);
    } else {
        const ColourRow row(t.colour);
        for (int y = 0; y < b.th; ++y) std::memcpy(origin + size_t(y) * b.stride, row.px, b.rowBytes);
    }
}
}  // namespace

std::shared_ptr<const CanvasTiles> CanvasTiles::Uniform(int width, int height, uint32_t colour) {
    auto out = std::make_shared<CanvasTiles>();
    out->width = width, out->height = height;
    // Rounds up so that a partial tile counts: a width of 150 gives (150 + 63) / 64 = 3 columns.
    out->columns = (width + kSide - 1) / kSide, out->rows = (height + kSide - 1) / kSide;
    out->tiles.assign(size_t(out->columns) * size_t(out->rows), Tile{colour, nullptr});
    return out;
}

std::shared_ptr<const CanvasTiles> CanvasTiles::Pack(const uint8_t* pixels, int width, int height) {
    auto out = std::make_shared<CanvasTiles>();
    out->width = width, out->height = height;
    out->columns = (width + kSide - 1) / kSide, out->rows = (height + kSide - 1) / kSide;
    out->tiles.resize(size_t(out->columns) * size_t(out->rows));
    for (size_t k = 0; k < out->tiles.size(); ++k)
        out->tiles[k] = PackTile(pixels, TileBox(k, out->columns, width, height));
    return out;
}

std::shared_ptr<const CanvasTiles> CanvasTiles::Repack(const uint8_t* pixels, const CanvasTiles& near,
                                                       const std::vector<uint8_t>& changed) {
    // Copying `near` copies its tile pointers, not their pixels, so untouched tiles stay shared
    // between entries. A changed tile that ended up with its old pixels, such as one painted over
    // in the same colour, keeps sharing as well.
    auto out = std::make_shared<CanvasTiles>(near);
    for (size_t k = 0; k < out->tiles.size(); ++k)
        if (changed[k] && !near.Holds(pixels, k))
            out->tiles[k] = PackTile(pixels, TileBox(k, out->columns, out->width, out->height));
    return out;
}

bool CanvasTiles::Holds(const uint8_t* pixels, size_t k) const {
    const TileBox b(k, columns, width, height);
    const Tile& t = tiles[k];
    const uint8_t* origin = pixels + b.offset;
    if (!t.pixels) return IsUniform(origin, b, t.colour);
    for (int y = 0; y < b.th; ++y)
        if (std::memcmp(origin + size_t(y) * b.stride, t.pixels->data() + size_t(y) * size_t(b.tw),
                        b.rowBytes) != 0)
            return false;
    return true;
}

void CanvasTiles::Unpack(uint8_t* pixels) const {
    for (size_t k = 0; k < tiles.size(); ++k)
        UnpackTile(tiles[k], pixels, TileBox(k, columns, width, height));
}

void CanvasTiles::UnpackChanged(uint8_t* pixels, const std::vector<uint8_t>& changed) const {
    for (size_t k = 0; k < tiles.size(); ++k)
        if (changed[k]) UnpackTile(tiles[k], pixels, TileBox(k, columns, width, height));
}

// References returned by Live(), At() and Handle() point into _slots, so they do not outlive a
// call to this or to Release().
void CanvasRing::Create(int count, int width, int height) {
    Release();
    _columns = (width + kSide - 1) / kSide, _rows = (height + kSide - 1) / kSide;
    const size_t tiles = size_t(_columns) * size_t(_rows);
    // Only the live canvas gets pixels; the earlier entries start as blank tiles.
    for (int i = 0; i < count; ++i) {
        const std::string name = "RenderTextrure_" + std::to_string(i);
        auto canvas = Engine::RenderTexture::CreateWithoutPixels(width, height, 32, name);
        if (i == 0) {
            canvas->GivePixels(CanvasBuffer(size_t(width) * size_t(height) * 4));
            canvas->Fill({255, 255, 255, 0});
        }
        _slots.push_back({std::move(canvas), nullptr, std::vector<uint8_t>(tiles, 0)});
    }
    _changed.assign(tiles, 0);
    if (count > 1) {
        const uint8_t blankBytes[4] = {255, 255, 255, 0};
        uint32_t blankColour;
        // Copying the bytes keeps them in memory order on any byte order, which is how the tiles
        // compare and write colours.
        std::memcpy(&blankColour, blankBytes, 4);
        auto blank = CanvasTiles::Uniform(width, height, blankColour);
        for (size_t i = 1; i < _slots.size(); ++i) _slots[i].tiles = blank;
        std::fill(_slots.back().changed.begin(), _slots.back().changed.end(), 1);
    }
    // Called for the display rectangle, but it also flags every tile as changed. The flags are
    // cleared right after, because the live canvas and entry 1 start with the same blank pixels.
    MarkAllDirty();
    std::fill(_changed.begin(), _changed.end(), 0);
}

void CanvasRing::Release() {
    _liveUniform = false;
    _slots.clear();
    _changed.clear();
    _dirty = {};
}

// Const although it may fill the entry's texture: the tiles remain the entry's real content and
// the buffer is a copy that the next rotation drops. The live canvas has no tiles and relies on
// already having pixels.
const Engine::RenderTexturePtr& CanvasRing::At(int i) const {
    const Slot& slot = _slots[size_t(i)];
    if (!slot.canvas->HasPixels())
        Unpack(slot, std::vector<uint8_t>(size_t(slot.tiles->width) * slot.tiles->height * 4));
    return slot.canvas;
}

std::shared_ptr<const CanvasTiles> CanvasRing::PackLive() const {
    const Engine::RenderTexture& live = *_slots.front().canvas;
    if (_liveUniform) return CanvasTiles::Uniform(live.width(), live.height(), _liveColour);
    return CanvasTiles::Pack(live.data(), live.width(), live.height());
}

// Needs an entry 1, so callers return early on a ring of one canvas. A uniform canvas is described
// without reading pixels, and one with no changed tiles returns entry 1's own set, so repeated
// snapshots of an idle canvas add no pixel storage.
std::shared_ptr<const CanvasTiles> CanvasRing::RepackLive() const {
    if (_liveUniform) {
        const Engine::RenderTexture& t = *_slots.front().canvas;
        return CanvasTiles::Uniform(t.width(), t.height(), _liveColour);
    }
    const uint8_t* live = _slots.front().canvas->data();
    const CanvasTiles& near = *_slots[1].tiles;
#ifndef NDEBUG
    // Every drawing into the live canvas marks what it covers: the rest still equals entry 1.
    for (size_t k = 0; k < _changed.size(); ++k) assert(_changed[k] || near.Holds(live, k));
#endif
    if (std::find(_changed.begin(), _changed.end(), uint8_t(1)) == _changed.end()) return _slots[1].tiles;
    return CanvasTiles::Repack(live, near, _changed);
}

void CanvasRing::Unpack(const Slot& slot, std::vector<uint8_t> buffer) {
    slot.tiles->Unpack(buffer.data());
    slot.canvas->GivePixels(std::move(buffer));
    slot.canvas->ApplyUnseen();
}

void CanvasRing::DropUnpacked() {
    for (size_t i = 1; i < _slots.size(); ++i)
        if (_slots[i].canvas->HasPixels()) _slots[i].canvas->TakePixels();
}

void CanvasRing::RotateForSnapshot() {
    if (_slots.size() < 2) return;
    const size_t n = _slots.size();
    // The live canvas keeps its texture and its pixels; what it holds now becomes entry 1, packed,
    // and every earlier entry moves one step back (the oldest is dropped).
    auto packed = RepackLive();
    // The oldest entry's map is about to be dropped; its storage becomes the live canvas's new
    // empty map, which saves an allocation per snapshot.
    std::vector<uint8_t> spare = std::move(_slots[n - 1].changed);
    // Runs from the back so that each entry is moved on before it is overwritten: with four
    // entries, 2 goes to 3, then 1 to 2, and the packed live canvas fills 1.
    for (size_t i = n - 1; i >= 2; --i) {
        _slots[i].tiles = std::move(_slots[i - 1].tiles);
        _slots[i].changed = std::move(_slots[i - 1].changed);
    }
    _slots[1].tiles = std::move(packed);
    // The tiles drawn on since the last snapshot are exactly where the new entry 1 may differ from
    // the new entry 2.
    _slots[1].changed = std::move(_changed);
    _changed = std::move(spare);
    std::fill(_changed.begin(), _changed.end(), 0);
    // The new back entry's earlier neighbour is gone.
    std::fill(_slots[n - 1].changed.begin(), _slots[n - 1].changed.end(), 1);
    DropUnpacked();
    // The live canvas holds the same pixels as before: nothing to redisplay.
}

void CanvasRing::RotateForUndo() {
    if (_slots.size() < 2) return;
    const size_t n = _slots.size();
    Engine::RenderTexture& live = *_slots[0].canvas;
    Slot& next = _slots[1];
    // What the live canvas holds goes to the back, packed; entry 1's pixels come into the live
    // texture, which differs from them only where it was drawn on: those tiles are rewritten (or,
    // when entry 1 was unpacked for a reader, the two buffers swap).
    auto packed = RepackLive();
    if (next.canvas->HasPixels()) {
        (void)live.TakePixels();
        live.GivePixels(next.canvas->TakePixels());
    } else {
        // Reads _changed as the difference between the live canvas and entry 1, so it has to run
        // before the map is replaced below.
        next.tiles->UnpackChanged(live.data(), _changed);
    }
    live.ApplyUnseen();
    // Cleared only now, because RepackLive above still needed the flag to describe the old
    // content.
    _liveUniform = false;
    // Taken while _changed still describes the tiles just rewritten; further down it holds a
    // different map.
    const Engine::RectInt changedBox = TilesBox(_changed);
    // The new live canvas differs from its new entry 1 where entry 1 differed from entry 2. The
    // back entry has no earlier neighbour: all of it counts as changed.
    std::vector<uint8_t> undone = std::move(_changed);
    _changed = std::move(next.changed);
    // Moves entries forward, the mirror of the snapshot's loop. With two entries it does nothing,
    // and entry 1 simply takes the old live content.
    for (size_t i = 1; i + 1 < n; ++i) {
        _slots[i].tiles = std::move(_slots[i + 1].tiles);
        _slots[i].changed = std::move(_slots[i + 1].changed);
    }
    _slots[n - 1].tiles = std::move(packed);
    _slots[n - 1].changed = std::move(undone);
    std::fill(_slots[n - 1].changed.begin(), _slots[n - 1].changed.end(), 1);
    DropUnpacked();
    // UniteDirty rather than MarkDirty: the display must redraw these tiles, but they should not
    // be added to _changed, which now compares the live canvas with its new entry 1.
    UniteDirty(changedBox);
}

void CanvasRing::KeepLiveBeforeOverwrite() {
    if (_slots.size() < 2) return;
    // Entry 1 holds what the live canvas holds only while nothing was drawn since the snapshot.
    if (std::find(_changed.begin(), _changed.end(), uint8_t(1)) != _changed.end()) return;
    Engine::RenderTexture& live = *_slots[0].canvas;
    Engine::RenderTexture& previous = *_slots[1].canvas;
    std::vector<uint8_t> fresh = CanvasBuffer(live.byteSize());
    previous.GivePixels(live.TakePixels());
    previous.ApplyUnseen();
    live.GivePixels(std::move(fresh));
    live.ApplyUnseen();
    // The fresh buffer is zeroed and matches entry 1 nowhere for certain, so every tile counts as
    // changed until the caller has overwritten it.
    MarkAllDirty();
}

// Call it after marking the overwritten area dirty: marking clears this flag, and the flag itself
// does not update _changed, which an undo needs to know what to rewrite.
void CanvasRing::MarkLiveUniform(uint32_t colour) {
    if (_slots.empty()) return;
#ifndef NDEBUG
    const Engine::RenderTexture& t = *_slots[0].canvas;
    for (size_t i = 0; i < t.byteSize(); i += 4) assert(std::memcmp(t.data() + i, &colour, 4) == 0);
#endif
    _liveUniform = true;
    _liveColour = colour;
}

void CanvasRing::CopyLiveToAll() {
    if (_slots.size() < 2) return;
    // Packs the whole canvas, since the earlier entries are being replaced and cannot serve as a
    // base. All of them then share this one set, so the maps between them are clear and only the
    // back entry's is full.
    auto packed = PackLive();
    for (size_t i = 1; i < _slots.size(); ++i) {
        _slots[i].tiles = packed;
        std::fill(_slots[i].changed.begin(), _slots[i].changed.end(), i + 1 == _slots.size() ? 1 : 0);
        _slots[i].canvas->ApplyUnseen();
    }
    std::fill(_changed.begin(), _changed.end(), 0);
    DropUnpacked();
}

size_t CanvasRing::HeldBytes() const {
    size_t bytes = 0;
    std::unordered_set<const std::vector<uint32_t>*> counted;
    std::unordered_set<const CanvasTiles*> sets;
    for (const Slot& s : _slots) {
        bytes += s.canvas->byteSize();
        // Entries can share a whole tile set, as they do after Create, and different sets can
        // share single tiles, so both levels are checked for repeats. The live canvas has no set
        // and adds only its buffer.
        if (!s.tiles || !sets.insert(s.tiles.get()).second) continue;
        bytes += s.tiles->tiles.size() * sizeof(CanvasTiles::Tile);
        for (const CanvasTiles::Tile& t : s.tiles->tiles)
            if (t.pixels && counted.insert(t.pixels.get()).second) bytes += t.pixels->size() * 4;
    }
    return bytes;
}

void CanvasRing::MarkTiles(const Engine::RectInt& r) {
    if (r.empty() || _changed.empty()) return;
    _liveUniform = false;
    // xMax is exclusive, hence the - 1: x 60 with width 10 ends at pixel 69 and marks columns 0
    // and 1, while x 0 with width 64 marks column 0 alone. Clamping keeps a brush that hangs over
    // the edge inside the map.
    const int tx0 = std::max(0, r.x / kSide), tx1 = std::min(_columns - 1, (r.xMax() - 1) / kSide);
    const int ty0 = std::max(0, r.y / kSide), ty1 = std::min(_rows - 1, (r.yMax() - 1) / kSide);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) _changed[size_t(ty) * size_t(_columns) + size_t(tx)] = 1;
}

void CanvasRing::MarkDirty(const Engine::RectInt& r) {
    if (r.empty()) return;
    MarkTiles(r);
    UniteDirty(r);
}

Engine::RectInt CanvasRing::TilesBox(const std::vector<uint8_t>& tiles) const {
    int x0 = _columns, y0 = _rows, x1 = -1, y1 = -1;
    for (int ty = 0; ty < _rows; ++ty)
        for (int tx = 0; tx < _columns; ++tx)
            if (tiles[size_t(ty) * size_t(_columns) + size_t(tx)])
                x0 = std::min(x0, tx), x1 = std::max(x1, tx), y0 = std::min(y0, ty), y1 = std::max(y1, ty);
    // x1 is still -1 when no tile was set. Otherwise the box is cut to the canvas: columns 1 and 2
    // at width 150 give x 64 and width min(150, 192) - 64 = 86.
    if (x1 < 0) return {};
    const int w = _slots[0].canvas->width(), h = _slots[0].canvas->height();
    const int px0 = x0 * kSide, py0 = y0 * kSide;
    return {px0, py0, std::min(w, (x1 + 1) * kSide) - px0, std::min(h, (y1 + 1) * kSide) - py0};
}

void CanvasRing::UniteDirty(const Engine::RectInt& r) {
    if (r.empty()) return;
    // An empty rectangle must be replaced, not united: its corner at 0, 0 would stretch the union
    // to the origin.
    if (_dirty.empty()) {
        _dirty = r;
        return;
    }
    int x0 = std::min(_dirty.x, r.x), y0 = std::min(_dirty.y, r.y);
    int x1 = std::max(_dirty.xMax(), r.xMax()), y1 = std::max(_dirty.yMax(), r.yMax());
    _dirty = {x0, y0, x1 - x0, y1 - y0};
}

void CanvasRing::MarkAllDirty() {
    if (_slots.empty()) return;
    _liveUniform = false;
    _dirty = {0, 0, _slots[0].canvas->width(), _slots[0].canvas->height()};
    std::fill(_changed.begin(), _changed.end(), 1);
}

// Leaves _changed alone: the display taking its rectangle must not make the next snapshot forget
// what was drawn.
Engine::RectInt CanvasRing::TakeDirty() { return std::exchange(_dirty, Engine::RectInt{}); }

}  // namespace Pigmo::Minigames::Coloring
