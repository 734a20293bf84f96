/*
 * Produces repeatable random numbers and smooth 2D noise. A generator keeps four 32-bit words that
 * Seed fills and NextUInt advances; both Range overloads scale one NextUInt draw to an interval.
 * The static Random functions forward to one shared generator, so each draw made through them
 * shifts the results of later ones. PerlinNoise uses none of that state: it hashes grid corners
 * through a fixed table, so the same point gives the same value whatever the seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    // SplitMix advances its argument by reference, so the two calls give different words from one
    // seed.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    _s[0] = uint32_t(a);
    _s[1] = uint32_t(a >> 32);
    _s[2] = uint32_t(b);
    _s[3] = uint32_t(b >> 32);
    // With all four words zero, the shifts, xors and rotations in NextUInt would produce zero
    // forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    // Taken before _s[1] is changed below; the step needs the old value.
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomGenerator::Range(float a, float b) {
    // k in [0, 2^24] so that both ends come out exactly.
    uint64_t k = (uint64_t(NextUInt()) * ((1u << 24) + 1)) >> 32;
    return a + (b - a) * (float(k) / float(1u << 24));
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can exceed int. With a = -3 and b = 5 the span is 8, and a
    // draw of 0x80000000 gives 4, so the result is 1. The scaled draw stays below span, so b is
    // not returned.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

RandomGenerator& Random::Shared() {
    static RandomGenerator g;
    return g;
}
void Random::InitState(uint64_t seed) { Shared().Seed(seed); }
float Random::Range(float a, float b) { return Shared().Range(a, b); }
int Random::Range(int a, int b) { return Shared().Range(a, b); }
float Random::value() { return Shared().Value(); }

namespace {
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask also wraps negative indexes: -1 becomes 255.
int P(int i) { return kPerm[i & 255]; }
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int h, float x, float y) {
    switch (h & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    // Reduced by fmod before the cast, since a large float does not fit an int. The sign survives
    // (-3 stays -3), and P wraps it.
    int xi = int(std::fmod(fx, 256.0f)), yi = int(std::fmod(fy, 256.0f));
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = Grad(aa, xf, yf) + u * (Grad(ba, xf - 1, yf) - Grad(aa, xf, yf));
    float x2 = Grad(ab, xf, yf - 1) + u * (Grad(bb, xf - 1, yf - 1) - Grad(ab, xf, yf - 1));
    // At whole coordinates the offsets and fades are 0, so n is 0 and the result is 0.5.
    float n = x1 + v * (x2 - x1);  // about -1..1
    float r = (n + 1.0f) * 0.5f;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

}  // namespace Engine
