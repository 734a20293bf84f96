#pragma once
// Prepares a skeletal character for coloring and steps through its draw groups. Initialize cuts
// every mesh slot into a static piece under one root "Extracted", placed where the slot draws in
// the setup pose, binds each group to its slot, atlas region and piece, traces the piece's
// outline, and dresses the hidden live skeleton and every piece in a copy of
// `_alternativeMaterial` ("_AlphaTex" = the atlas page), whose main texture the scenario points at
// the child's painting. Forward and Backward walk the group list: pieces up to the current group
// show, the root zooms onto the current group, automatic groups draw themselves and the walk
// rests on the next group the child paints; past the last group the character comes alive.
//
// Designer fields are the public `_` members; scene references are non-owning. The controller
// owns the "Extracted" root, the pieces, their meshes and blocks and the material copy; they go
// with the template object. Set-up errors (a group naming no slot, or a slot without a mesh on
// the first atlas page) are logged and thrown as SkeletonDrawSetupError: the level does not start.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "animated/draw/SkeletonDrawGroup.h"
#include "components/skeleton/SkeletonAnimationPlayer.h"
#include "core/asyncs/Promise.h"
#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Pigmo::Minigames::AnimatedColoring {

class PaintControllerAnimated;

class SkeletonDrawSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkeletonDrawController : public Engine::Component {
public:
    Engine::SkeletonAnimation* _skeletonAnimation = nullptr;
    std::vector<SkeletonDrawGroup> _skeletonDrawGroups;
    Engine::SpriteRenderer* _backgroundSpriteRenderer = nullptr;
    Components::SkeletonAnimationPlayer* _skeletonAnimationPlayer = nullptr;
    Engine::MaterialPtr _alternativeMaterial;
    Engine::Vector2 _finalOffset{0, 0};
    float _finalScale = 1.5f;
    float _toolScale = 1;
    Engine::GameObject* _effectObject = nullptr;
    Engine::MaterialPtr _unfocusedMaterial;

    Engine::Event<> OnEnterFinal;
    Engine::Event<> OnLeaveFinal;

    // Once, right after the template object is made.
    void Initialize(Engine::Vector2 drawArea, PaintControllerAnimated* paintController);
    void InitializeGroups();
    void GenerateDrawMesh();
    void CreateMesh(SkeletonDrawGroup* group, Engine::Transform* root, const Engine::Slot& slot, int sortingOrder);
    void GenerateOutline(SkeletonDrawGroup& group, const Engine::Mesh& mesh);
    // Replaces the group list with one made from the skeleton's mesh slots (an offline aid).
    void GenerateDrawGroups();

    // The draw steps; one at a time, awaited by the scenario.
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Forward();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Backward();
    bool ForwardAvailable() const;
    bool BackwardAvailable() const;
    bool Finished() const { return _index == GroupCount(); }
    bool IsDrawable() const { return _index < GroupCount(); }
    // The share of groups passed; with no groups at all 0 before the end and 1 at it.
    float GetProgress() const;
    SkeletonDrawGroup* CurrentSkeletonDrawGroup();

    void UpdateGroups();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> LeaveGroup(SkeletonDrawGroup* group);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<bool> EnterGroup(SkeletonDrawGroup* group, bool reverse);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<bool> EnterLineGroup(SkeletonDrawGroup* group, bool reverse);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<bool> EnterFillGroup(SkeletonDrawGroup* group, bool reverse);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> LineAuto(SkeletonDrawGroup* group, bool foreground, bool reverse);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> FillAuto(SkeletonDrawGroup* group, bool foreground, bool reverse);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> FillManual(SkeletonDrawGroup* group);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> MoveAndScale(Engine::Vector3 scale, Engine::Vector3 position);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> EnterFinal();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> LeaveFinal();
    void UpdatePaintParameters(const SkeletonDrawGroup& group);
    // The centre of the group's piece under the root and the scale that fits it to the draw area.
    void CalculateOffsetAndSize(const SkeletonDrawGroup& group, Engine::Vector3& centre, float& scale) const;

    int GroupCount() const { return int(_skeletonDrawGroups.size()); }
    int Index() const { return _index; }
    float ToolScale() const { return _toolScale; }
    float PaintScale() const { return _paintScale; }
    Engine::Vector2 PaintOffset() const { return _paintOffset; }
    Engine::Vector2 PaintSize() const { return _paintSize; }
    const Engine::MaterialPtr& OriginalMaterial() const { return _originalMaterial; }
    const Engine::MaterialPtr& AlternativeMaterialInstance() const { return _alternativeMaterialInstance; }
    const Engine::MaterialPtr& InactiveMaterial() const { return _unfocusedMaterial; }
    const Engine::TexturePtr& OriginalTexture() const { return _originalTexture; }
    Engine::GameObject* ExternalObject() const { return _externalObject.get(); }
    const std::vector<Engine::MeshRenderer*>& ExternalMeshRenderers() const { return _externalMeshRenderers; }

private:
    [[noreturn]] void SetupFailed(const std::string& message);

    Engine::Vector2 _drawArea{0, 0};
    std::vector<Engine::MeshRenderer*> _externalMeshRenderers;
    Engine::Ref<Engine::GameObject> _externalObject;
    Engine::MaterialPtr _originalMaterial;
    Engine::MaterialPtr _alternativeMaterialInstance;
    Engine::TexturePtr _originalTexture;
    int _index = -1;
    float _paintScale = 1;
    Engine::Vector2 _paintOffset{0, 0}, _paintSize{0, 0};
    PaintControllerAnimated* _paintController = nullptr;
};

}  // namespace Pigmo::Minigames::AnimatedColoring
