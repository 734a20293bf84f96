#pragma once
// What the scene and UI skeleton components share: the skeleton and animation state built from a
// data asset, the material overrides and the generated mesh. Step advances the state, poses the
// skeleton and updates its world transforms; the mesh is regenerated on demand after a step (or
// at once with RebuildMesh), so a skeleton nobody draws costs no mesh work.

#include <memory>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMeshGenerator.h"

namespace Engine {

class SkeletonInstance {
public:
    // Builds a fresh skeleton and state from `asset` (none clears them); false without data.
    bool Initialize(const std::shared_ptr<SkeletonDataAsset>& asset, const std::string& logName);
    bool valid() const { return _skeleton != nullptr; }

    // Handing out the skeleton or the overrides marks the mesh stale: callers change colors,
    // attachments and materials through them.
    Skeleton* skeleton() {
        _dirty = true;
        return _skeleton.get();
    }
    const Skeleton* skeleton() const { return _skeleton.get(); }
    AnimationState* state() const { return _state.get(); }
    MaterialOverrides& overrides() {
        _dirty = true;
        return _overrides;
    }

    // Track 0's animation name, or "".
    std::string animationName() const;
    // Sets track 0 to `name` ("" clears track 0, keeping the pose).
    void SetAnimationName(const std::string& name, bool loop);

    // Marks the screen changed unless `markScreen` is false (a caller that reports its own damage).
    void Step(float dt, bool markScreen = true);
    // The mesh for the current pose, regenerated when stale.
    const SkeletonMeshGenerator& Mesh();
    void RebuildMesh();
    void MarkDirty() { _dirty = true; }

private:
    std::shared_ptr<SkeletonDataAsset> _asset;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    MaterialOverrides _overrides;
    SkeletonMeshGenerator _generator;
    bool _dirty = true;
};

}  // namespace Engine
