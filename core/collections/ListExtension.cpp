/*
 * Holds the shuffle generator as a function-local static, created on the first call and handed out
 * by reference, so reseeding it affects every later shuffle.
 */
#include "core/collections/ListExtension.h"

#include <chrono>

namespace Tavo::Core::Collections {

Engine::RandomGenerator& ListExtension::ShuffleRandom() {
    static Engine::RandomGenerator random(
        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

}  // namespace Tavo::Core::Collections
