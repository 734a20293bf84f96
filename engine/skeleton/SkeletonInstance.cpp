/*
 * Builds a skeleton and its animation state from one asset, then turns steps into poses and, on
 * request, a mesh. Initialize drops the old pair before it checks the asset, so a failed call
 * leaves the instance invalid. A stale flag links Step to Mesh: several steps between two draws
 * cost one regeneration.
 */
#include "engine/skeleton/SkeletonInstance.h"

#include "engine/render/RenderChanges.h"

namespace Engine {

bool SkeletonInstance::Initialize(const std::shared_ptr<SkeletonDataAsset>& asset,
                                  const std::string& logName) {
    _asset = asset;
    _state.reset();
    _skeleton.reset();
    _dirty = true;
    RenderChanges::Mark();
    if (!asset || !asset->data) return false;
    _skeleton = std::make_unique<Skeleton>(asset->data);
    _state = std::make_unique<AnimationState>(asset->data);
    _state->logName = logName;
    return true;
}

std::string SkeletonInstance::animationName() const {
    auto* e = _state ? _state->GetCurrent(0) : nullptr;
    return e ? e->animation().name : std::string();
}

void SkeletonInstance::SetAnimationName(const std::string& name, bool loop) {
    if (!_state) return;
    if (name.empty())
        _state->ClearTrack(0);
    else
        _state->SetAnimation(0, name, loop);
}

void SkeletonInstance::Step(float dt, bool markScreen) {
    if (!_skeleton) return;
    // The order matters: time advances, the state poses the skeleton, and world transforms are
    // computed from that pose.
    _state->Update(dt);
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
    _dirty = true;
    if (markScreen) RenderChanges::Mark();
}

const SkeletonMeshGenerator& SkeletonInstance::Mesh() {
    if (_dirty) RebuildMesh();
    return _generator;
}

void SkeletonInstance::RebuildMesh() {
    _dirty = false;
    if (_skeleton)
        _generator.Generate(*_skeleton, _overrides);
    else
        _generator.mesh().Clear();
}

}  // namespace Engine
