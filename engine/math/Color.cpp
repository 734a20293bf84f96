/*
 * Converts colours between RGB and HSV, with hue as a 0..1 fraction of a circle cut into six
 * sectors. RGBToHSV ignores alpha and HSVToRGB returns alpha 1, so a round trip loses
 * transparency.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Grey has no hue, and leaving here keeps d from being a zero divisor below.
    if (d <= 0) {
        h = 0;
        return;
    }
    float hh;
    // Adding 6 keeps hues just below red positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, so h is about
    // 0.917.
    if (mx == c.r)
        hh = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        hh = (c.b - c.r) / d + 2.0f;
    else
        hh = (c.r - c.g) / d + 4.0f;
    h = hh / 6.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s == 0) {
        float x = hdr ? v : Mathf::Clamp01(v);
        return {x, x, x, 1};
    }
    if (v == 0) return {0, 0, 0, 1};
    float hh = h * 6.0f;
    int i = int(std::floor(hh));
    float f = hh - float(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    Color r;
    // C++ % keeps the sign, so h = -0.25 gives i = -2, which wraps to sector 4.
    switch (((i % 6) + 6) % 6) {
        case 0:
            r = {v, t, p, 1};
            break;
        case 1:
            r = {q, v, p, 1};
            break;
        case 2:
            r = {p, v, t, 1};
            break;
        case 3:
            r = {p, q, v, 1};
            break;
        case 4:
            r = {t, p, v, 1};
            break;
        default:
            r = {v, p, q, 1};
            break;
    }
    if (!hdr) {
        r.r = Mathf::Clamp01(r.r);
        r.g = Mathf::Clamp01(r.g);
        r.b = Mathf::Clamp01(r.b);
    }
    return r;
}

}  // namespace Engine
