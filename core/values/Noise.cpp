/*
 * Samples the noise along its diagonal, with the same scaled input on both axes, and maps the
 * result to a range or an index.
 */
#include "core/values/Noise.h"

#include <cmath>

namespace Tavo::Core {

float Noise::GetNoiseValue(float u) const {
    float p = Engine::PerlinNoise(_scale * u, _scale * u);
    return _range.min + Engine::Mathf::Clamp01(p) * (_range.max - _range.min);
}

int NoiseIndex::GetNoiseValue(float u, float scale, int count) {
    float p = Engine::PerlinNoise(scale * u, scale * u);
    float product = p * float(count);
    if (std::isnan(product)) return 0;
    int index = Engine::Mathf::ToIntSaturating<int>(product);
    // Noise of 1 with a count of 4 gives 4, which the clamp brings back to 3, the last index.
    return Engine::Mathf::Clamp(index, 0, count - 1);
}

}  // namespace Tavo::Core
