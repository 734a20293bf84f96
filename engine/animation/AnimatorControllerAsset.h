#pragma once
// An animator controller as a configuration asset: a JSON document {"type": "AnimatorController",
// ...} in the format AnimatorController::FromJson reads, loaded by path or address like any other
// configuration. A malformed controller fails its load with the reason.

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Asset.h"

namespace Engine {

class AnimatorControllerAsset : public Asset {
public:
    AnimatorControllerPtr controller;

    // Registers the "AnimatorController" configuration type (idempotent).
    static void RegisterAssetType();
};

}  // namespace Engine
