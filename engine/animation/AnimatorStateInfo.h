#pragma once
// What an animator reports about a layer's state. Hashes come from Animator::StringToHash:
// the full path is "Layer.State" (with any sub-machine path between), the short name the state
// name alone.

#include <cstdint>
#include <string_view>

namespace Engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;  // whole loops plus the fraction; grows past 1 on a clip that holds
    float length = 0;          // seconds of one loop
    float speed = 1;
    bool loop = false;
    bool valid = false;  // false when the layer has no state yet

    bool IsName(std::string_view name) const;
};

}  // namespace Engine
