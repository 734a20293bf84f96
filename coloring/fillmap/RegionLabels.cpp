#include "coloring/fillmap/RegionLabels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/Vector.h"

namespace Pigmo::Minigames::Coloring {

namespace {

// FIFO of points that starts with room for 16384 and doubles when full.
class PointQueue {
public:
    PointQueue() : _items(16384) {}
    bool Empty() const { return _count == 0; }
    void Push(Engine::Vector2Int p) {
        if (_count == _items.size()) Grow();
        _items[(_head + _count) & (_items.size() - 1)] = p;
        ++_count;
    }
    Engine::Vector2Int Pop() {
        Engine::Vector2Int p = _items[_head];
        _head = (_head + 1) & (_items.size() - 1);
        --_count;
        return p;
    }

private:
    void Grow() {
        std::vector<Engine::Vector2Int> bigger(_items.size() * 2);
        for (size_t i = 0; i < _count; ++i) bigger[i] = _items[(_head + i) & (_items.size() - 1)];
        _items.swap(bigger);
        _head = 0;
    }
    std::vector<Engine::Vector2Int> _items;
    size_t _head = 0;
    size_t _count = 0;
};

// Bit i set when p[i] is not zero, for 64 bytes.
inline uint64_t NonZeroMask64(const uint8_t* p) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t zeros = 0;
    for (int k = 0; k < 4; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        zeros |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * k);
    }
    return ~zeros;
#else
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) m |= uint64_t(p[i] != 0) << i;
    return m;
#endif
}

// Appends the runs of non-zero bytes of one row (end inclusive). Sixty-four bytes are classified
// at once and only the places where zero and non-zero meet cost work, so the time follows the
// number of runs rather than the width, and no byte-at-a-time loop decides the speed.
void RowRuns(const uint8_t* row, int width, std::vector<int32_t>& start, std::vector<int32_t>& end) {
    bool inRun = false;
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        uint64_t m = NonZeroMask64(row + x);
        // Flip so that set bits mark where the current state ends.
        uint64_t edges = inRun ? ~m : m;
        while (edges) {
            int bit = __builtin_ctzll(edges);
            if (inRun)
                end.push_back(x + bit - 1);
            else
                start.push_back(x + bit);
            inRun = !inRun;
            // The next change is a bit of the opposite kind at or above `bit`.
            uint64_t above = ~uint64_t(0) << bit;
            edges = (inRun ? ~m : m) & above;
        }
    }
    for (; x < width; ++x) {
        bool on = row[x] != 0;
        if (on == inRun) continue;
        if (inRun)
            end.push_back(x - 1);
        else
            start.push_back(x);
        inRun = on;
    }
    if (inRun) end.push_back(width - 1);
}

// Fills [p, p + n) with v in 16-byte stores that may run on up to 15 bytes past the end.
inline void FillOver(uint8_t* p, size_t n, uint8_t v) {
#if defined(__SSE2__)
    const __m128i fill = _mm_set1_epi8(char(v));
    for (size_t k = 0; k < n; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), fill);
#else
    std::memset(p, v, n);
#endif
}

}  // namespace

int LabelRegionsQueueFill(const uint8_t* rIn, int width, int height, uint8_t* g) {
    const size_t n = size_t(width) * size_t(height);
    std::vector<uint8_t> r(rIn, rIn + n);
    std::memset(g, 0, n);
    PointQueue queue;
    uint8_t id = 255;
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (r[size_t(y) * width + x] == 0) continue;
            queue.Push({x, y});
            while (!queue.Empty()) {
                Engine::Vector2Int p = queue.Pop();
                size_t i = size_t(p.y) * width + p.x;
                if (r[i] == 0) continue;
                r[i] = 0;
                g[i] = id;
                if (p.y >= 1) queue.Push({p.x, p.y - 1});
                if (p.y < height - 1) queue.Push({p.x, p.y + 1});
                if (p.x >= 1) queue.Push({p.x - 1, p.y});
                if (p.x < width - 1) queue.Push({p.x + 1, p.y});
            }
            --id;
            ++count;
        }
    }
    return count;
}

int LabelRegionsRuns(const uint8_t* r, int width, int height, uint8_t* g) {
    // Runs of non-zero pixels per row, in storage order.
    std::vector<int32_t> start, end;  // end inclusive
    std::vector<int32_t> rowFirst(size_t(height) + 1);
    start.reserve(size_t(height) * 32);
    end.reserve(size_t(height) * 32);
    for (int y = 0; y < height; ++y) {
        rowFirst[y] = int32_t(start.size());
        RowRuns(r + size_t(y) * width, width, start, end);
    }
    rowFirst[height] = int32_t(start.size());
    const size_t runs = start.size();

    // Union-find whose root is always the smallest run index of its set, i.e. the set's first
    // run in storage order: numbering roots in order then matches the flood fill's seeds.
    std::vector<int32_t> parent(runs);
    for (size_t i = 0; i < runs; ++i) parent[i] = int32_t(i);
    auto find = [&](int32_t i) {
        int32_t root = i;
        while (parent[root] != root) root = parent[root];
        while (parent[i] != root) {
            int32_t next = parent[i];
            parent[i] = root;
            i = next;
        }
        return root;
    };
    for (int y = 1; y < height; ++y) {
        int32_t a = rowFirst[y - 1], aEnd = rowFirst[y];
        int32_t b = rowFirst[y], bEnd = rowFirst[y + 1];
        while (a < aEnd && b < bEnd) {
            if (start[a] <= end[b] && start[b] <= end[a] && parent[a] != parent[b]) {
                int32_t ra = find(a), rb = find(b);
                if (ra != rb) {
                    if (ra < rb)
                        parent[rb] = ra;
                    else
                        parent[ra] = rb;
                }
            }
            // Advance the run that ends first; the other may still overlap the next one.
            if (end[a] < end[b])
                ++a;
            else
                ++b;
        }
    }

    std::vector<uint8_t> label(runs);
    uint8_t id = 255;
    int count = 0;
    for (size_t i = 0; i < runs; ++i) {
        int32_t root = find(int32_t(i));
        if (root == int32_t(i)) {
            label[i] = id--;
            ++count;
        } else {
            label[i] = label[root];
        }
    }

    // Each row's gaps and runs in order, in stores that run on into what comes next and is
    // written next; rows with fewer than 16 bytes after them keep to their bounds.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = g + size_t(y) * width;
        const bool last = size_t(height - 1 - y) * size_t(width) < 16;
        auto fill = [&](int32_t from, int32_t to, uint8_t v) {  // [from, to)
            if (to <= from) return;
            if (last)
                std::memset(row + from, v, size_t(to - from));
            else
                FillOver(row + from, size_t(to - from), v);
        };
        int32_t x = 0;
        for (int32_t i = rowFirst[y]; i < rowFirst[y + 1]; ++i) {
            fill(x, start[i], 0);
            fill(start[i], end[i] + 1, label[i]);
            x = end[i] + 1;
        }
        fill(x, width, 0);
    }
    return count;
}

void ExpandRegionsReference(const uint8_t* g, int width, int height, uint8_t* alpha) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t i = size_t(y) * width + x;
            alpha[i] = g[i];
            if (g[i] != 0) continue;
            for (int d = 1; d <= FillExpandDistance; ++d) {
                const int cand[4][2] = {{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}};
                uint8_t found = 0;
                for (auto& c : cand) {
                    if (c[0] < 0 || c[0] >= width || c[1] < 0 || c[1] >= height) continue;
                    uint8_t v = g[size_t(c[1]) * width + c[0]];
                    if (v != 0) {
                        found = v;
                        break;
                    }
                }
                if (found != 0) {
                    alpha[i] = found;
                    break;
                }
            }
        }
    }
}

void ExpandRegions(const uint8_t* g, int width, int height, uint8_t* alpha) {
    constexpr int None = FillExpandDistance + 1;
    constexpr int Window = FillExpandDistance;
    // Per column, kept up to date row by row so no look-up walks down a column (at a 4096-byte
    // stride every row of a column falls in one cache set): the distance to the nearest
    // labelled pixel below (None when further than the window) with its label, and a bit per
    // row of the window above (bit j: row y + 1 + j is labelled).
    const size_t columns = size_t(width);
    std::vector<uint8_t> belowD(columns, uint8_t(None)), belowL(columns, 0);
    std::vector<uint16_t> above(columns, 0);
    for (int j = 0; j < Window && 1 + j < height; ++j) {
        const uint8_t* row = g + size_t(1 + j) * width;
        for (int x = 0; x < width; ++x) above[x] = uint16_t(above[x] | (row[x] != 0 ? 1u << j : 0u));
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = g + size_t(y) * width;
        uint8_t* out = alpha + size_t(y) * width;
        std::memcpy(out, row, size_t(width));
        int x = 0;
        while (x < width) {
            const void* hit = std::memchr(row + x, 0, size_t(width - x));
            if (!hit) break;
            const int x0 = int(static_cast<const uint8_t*>(hit) - row);
            int x1 = x0;
            while (x1 + 1 < width && row[x1 + 1] == 0) ++x1;
            for (int i = x0; i <= x1; ++i) {
                // Along the row only the labelled pixels bounding the ink run can be nearest;
                // left wins a tie with right.
                int d = None;
                uint8_t label = 0;
                if (x0 > 0) d = i - x0 + 1, label = row[x0 - 1];
                if (x1 + 1 < width && x1 + 1 - i < d) d = x1 + 1 - i, label = row[x1 + 1];
                if (d > FillExpandDistance) d = None, label = 0;
                // Below and above win only when strictly nearer, below first.
                const int kBelow = belowD[i];
                const int kAbove = above[i] ? __builtin_ctz(above[i]) + 1 : None;
                if (kBelow < d || kAbove < d)
                    label = kBelow <= kAbove ? belowL[i] : g[size_t(y + kAbove) * width + size_t(i)];
                out[i] = label;
            }
            x = x1 + 1;
        }
        // On to row y + 1: this row joins the rows below, row y + 1 + Window the window above.
        // Branch-free over unaliased pointers, so the compiler does 16 or 32 columns a step.
        uint8_t* __restrict bd = belowD.data();
        uint8_t* __restrict bl = belowL.data();
        uint16_t* __restrict ab = above.data();
        const uint8_t* __restrict leave = row;
        for (int c = 0; c < width; ++c) {
            // In bytes throughout (the distance stops at None), so no lane is widened.
            const uint8_t v = leave[c];
            const uint8_t further = uint8_t(bd[c] + uint8_t(bd[c] < None));
            bd[c] = v ? uint8_t(1) : further;
            bl[c] = v ? v : bl[c];
        }
        const int next = y + 1 + Window;
        if (next < height) {
            const uint8_t* __restrict enter = g + size_t(next) * width;
            for (int c = 0; c < width; ++c)
                ab[c] = uint16_t((ab[c] >> 1) | (enter[c] ? 1u << (Window - 1) : 0u));
        } else {
            for (int c = 0; c < width; ++c) ab[c] = uint16_t(ab[c] >> 1);
        }
    }
}

void ExpandRegionsSweeps(const uint8_t* g, int width, int height, uint8_t* alpha) {
    constexpr uint8_t None = FillExpandDistance + 1;
    const size_t n = size_t(width) * size_t(height);
    std::memcpy(alpha, g, n);
    // Distance of the best candidate found so far for each ink pixel (None: nothing yet).
    std::vector<uint8_t> best(n, None);
    // Per column: distance from the current row to the nearest labelled row passed, and its label.
    std::vector<uint8_t> vertD(static_cast<size_t>(width), None);
    std::vector<uint8_t> vertL(static_cast<size_t>(width), 0);

    auto advanceColumns = [&](const uint8_t* row) {
        for (int x = 0; x < width; ++x) {
            bool labelled = row[x] != 0;
            vertD[x] = labelled ? uint8_t(1) : uint8_t(std::min<int>(vertD[x] + 1, None));
            vertL[x] = labelled ? row[x] : vertL[x];
        }
    };

    // Upward pass: left, then right, then below, in that order of preference at equal distance.
    // Along a row only the labelled pixels bounding an ink run can be nearest.
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = g + size_t(y) * width;
        uint8_t* out = alpha + size_t(y) * width;
        uint8_t* bestRow = best.data() + size_t(y) * width;
        int x = 0;
        while (x < width) {
            const void* hit = std::memchr(row + x, 0, size_t(width - x));
            if (!hit) break;
            int x0 = int(static_cast<const uint8_t*>(hit) - row);
            int x1 = x0;
            while (x1 + 1 < width && row[x1 + 1] == 0) ++x1;
            for (int i = x0; i <= x1; ++i) {
                int d = None;
                uint8_t l = 0;
                if (x0 > 0 && i - x0 + 1 < d) {
                    d = i - x0 + 1;
                    l = row[x0 - 1];
                }
                if (x1 + 1 < width && x1 + 1 - i < d) {
                    d = x1 + 1 - i;
                    l = row[x1 + 1];
                }
                if (vertD[i] < d) {
                    d = vertD[i];
                    l = vertL[i];
                }
                if (d < None) {
                    bestRow[i] = uint8_t(d);
                    out[i] = l;
                }
            }
            x = x1 + 1;
        }
        advanceColumns(row);
    }
    // Downward pass: above wins only when strictly nearer.
    std::fill(vertD.begin(), vertD.end(), None);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = g + size_t(y) * width;
        uint8_t* out = alpha + size_t(y) * width;
        const uint8_t* bestRow = best.data() + size_t(y) * width;
        int x = 0;
        while (x < width) {
            const void* hit = std::memchr(row + x, 0, size_t(width - x));
            if (!hit) break;
            int i = int(static_cast<const uint8_t*>(hit) - row);
            for (; i < width && row[i] == 0; ++i)
                if (vertD[i] < bestRow[i]) out[i] = vertL[i];
            x = i;
        }
        advanceColumns(row);
    }
}

}  // namespace Pigmo::Minigames::Coloring
