/*
 * Sets up the cut-out character once, in a fixed order. Groups are bound to their slots first,
 * because the later walk over the draw order finds a piece's group by comparing slot pointers.
 * Each mesh slot then becomes a posed static mesh, and a bound piece also gets its outline.
 * Materials are swapped last, once all renderers are collected. A separate path builds the group
 * list itself from the skeleton and needs none of the other steps.
 */
#include "animated/draw/SkeletonDrawController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/PaintWearingKernel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/Skeleton.h"

namespace Pigmo::Minigames::AnimatedColoring {

using namespace Engine;

namespace {
const int kEffect = PropertyId(PaintWearingKernel::kEffect);
const int kAlphaTex = PropertyId(PaintWearingKernel::kAlphaTex);
}  // namespace

Color SkeletonDrawGroup::Effect() {
    if (!extMaterialPropertyBlock) extMaterialPropertyBlock = std::make_shared<MaterialPropertyBlock>();
    if (auto* r = extMeshRenderer.get()) r->GetPropertyBlock(*extMaterialPropertyBlock);
    return extMaterialPropertyBlock->GetColor(kEffect);
}

// The block is written without being read back from the renderer first, so it sends along whatever
// else it last held. With no renderer the color still stays in the block, and Effect returns it
// from there.
void SkeletonDrawGroup::SetEffect(Color color) {
    if (!extMaterialPropertyBlock) extMaterialPropertyBlock = std::make_shared<MaterialPropertyBlock>();
    extMaterialPropertyBlock->SetColor(kEffect, color);
    if (auto* r = extMeshRenderer.get()) r->SetPropertyBlock(*extMaterialPropertyBlock);
}

// Does not return, so callers may use the pointer they have just tested without a second check.
void SkeletonDrawController::SetupFailed(const std::string& message) {
    Log::Error(message, this);
    throw SkeletonDrawSetupError(message);
}

void SkeletonDrawController::Initialize(Vector2 drawArea, PaintControllerAnimated* paintController) {
    _drawArea = drawArea;
    _paintController = paintController;
    if (!_skeletonAnimation) SetupFailed("Initialize: " + name() + " has no skeleton");
    // The skeleton is built only if it is not valid yet; the second test then catches one that
    // could not be built.
    if (!_skeletonAnimation->valid()) _skeletonAnimation->Initialize(false);
    if (!_skeletonAnimation->valid()) SetupFailed("Initialize: the skeleton of " + name() + " has no data");
    // Must run before GenerateDrawMesh, which matches pieces to groups through the primarySlot set
    // here.
    InitializeGroups();
    GenerateDrawMesh();

    _originalMaterial = _skeletonAnimation->skeletonDataAsset->PrimaryMaterial();
    _originalTexture = _originalMaterial ? _originalMaterial->mainTexture() : nullptr;
    // A copy is taken so that the texture and name set below do not change the shared designer
    // material. Without a designer material, one is created from the kernel's name.
    _alternativeMaterialInstance = _alternativeMaterial
                                       ? std::make_shared<Material>(*_alternativeMaterial)
                                       : Material::Create(std::string(PaintWearingKernel::Name));
    _alternativeMaterialInstance->set_name("AlternativeMaterial");
    _alternativeMaterialInstance->SetTexture(kAlphaTex, _originalTexture);

    // Every piece starts hidden, including those no group owns. UpdateGroups later switches on
    // only pieces of groups that are not HideFill.
    for (MeshRenderer* r : _externalMeshRenderers) {
        r->set_sharedMaterial(_alternativeMaterialInstance);
        r->gameObject()->SetActive(false);
    }
    if (_originalMaterial)
        _skeletonAnimation->CustomMaterialOverride().Add(_originalMaterial, _alternativeMaterialInstance);

    _skeletonAnimation->set_AnimationName("");
    _skeletonAnimation->gameObject()->SetActive(false);
    _skeletonAnimation->loop = true;
    _skeletonAnimation->timeScale = 1;
    // Set after GenerateDrawMesh, which has already copied the earlier position to the root; the
    // pieces therefore start without the final offset, and EnterFinal moves them to it.
    _skeletonAnimation->transform()->set_localPosition({_finalOffset.x, _finalOffset.y, 0});
    if (_backgroundSpriteRenderer) _backgroundSpriteRenderer->gameObject()->SetActive(false);
    if (_effectObject) _effectObject->SetActive(false);
}

void SkeletonDrawController::InitializeGroups() {
    Skeleton* skeleton = _skeletonAnimation->skeleton();
    const SkeletonData& data = skeleton->data();
    const Atlas* firstAtlas = data.atlases.empty() ? nullptr : data.atlases[0].get();
    std::vector<const Slot*> bound;
    for (auto& group : _skeletonDrawGroups) {
        Slot* slot = skeleton->FindSlot(group.primarySlotName);
        if (!slot) SetupFailed("InitializeGroups: slot with name \"" + group.primarySlotName + "\" not found");
        const Attachment* attachment = slot->attachment;
        // Every group needs a piece that wears the first page's painting.
        if (!attachment || !attachment->isMesh())
            SetupFailed("InitializeGroups: slot with name \"" + group.primarySlotName + "\" shows no mesh attachment");
        // Pages are compared by address, so the attachment must point into the first atlas itself.
        // With no atlas, no region or no pages the result is false and the set-up fails.
        bool onFirstPage = firstAtlas && attachment->region && !firstAtlas->pages.empty() &&
                           attachment->page == &firstAtlas->pages[0];
        if (!onFirstPage)
            SetupFailed("InitializeGroups: slot with name \"" + group.primarySlotName +
                        "\" is not drawn from the first atlas page");
        if (std::find(bound.begin(), bound.end(), slot) != bound.end())
            Log::Warning("InitializeGroups: slot with name \"" + group.primarySlotName +
                             "\" is named by two groups; only the first gets the piece",
                         this);
        // A second group on the same slot still gets its slot and region, but no piece;
        // CalculateOffsetAndSize then answers with centre 0 and scale 1 for it.
        bound.push_back(slot);
        group.primarySlot = slot;
        const AtlasRegion& r = *attachment->region;
        group.textureRegion = {r.u, r.v, r.u2, r.v2};
    }
}

void SkeletonDrawController::GenerateDrawMesh() {
    GameObject* root = GameObject::Create("Extracted", transform());
    _externalObject = root;
    root->transform()->set_localPosition(_skeletonAnimation->transform()->localPosition());
    Skeleton* skeleton = _skeletonAnimation->skeleton();
    // Counts every entry of the draw order, also those without a mesh, so sorting orders can have
    // gaps but keep the skeleton's layering: mesh, empty, mesh gives 0 and 2.
    int k = 0;
    for (int slotIndex : skeleton->drawOrder()) {
        const Slot& slot = skeleton->slots()[size_t(slotIndex)];
        SkeletonDrawGroup* group = nullptr;
        for (auto& g : _skeletonDrawGroups)
            if (g.primarySlot == &slot) {
                group = &g;
                break;
            }
        if (slot.attachment && slot.attachment->isMesh()) CreateMesh(group, root->transform(), slot, k);
        ++k;
    }
}

// The slot's attachment must be a mesh, as GenerateDrawMesh checks; the cast below relies on it. A
// null group is allowed and gives a piece with no outline.
void SkeletonDrawController::CreateMesh(SkeletonDrawGroup* group, Transform* root, const Slot& slot,
                                        int sortingOrder) {
    const auto& attachment = static_cast<const MeshAttachment&>(*slot.attachment);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = attachment.name;
    GameObject* piece = GameObject::Create(attachment.name, root);
    auto* filter = piece->AddComponent<MeshFilter>();
    filter->set_sharedMesh(mesh);
    auto* renderer = piece->AddComponent<MeshRenderer>();
    if (attachment.page) renderer->set_sharedMaterial(attachment.page->material);
    renderer->set_sortingOrder(sortingOrder);
    auto block = std::make_shared<MaterialPropertyBlock>();
    renderer->SetPropertyBlock(*block);

    const Skeleton& skeleton = *_skeletonAnimation->skeleton();
    Matrix4x4 boneMatrix = skeleton.SetupWorldMatrix(slot.bone());
    Vector3 bonePosition{boneMatrix.at(0, 3), boneMatrix.at(1, 3), 0};
    Matrix4x4 matrix = attachment.IsWeighted() ? Matrix4x4::identity() : boneMatrix;
    // The piece stands at the bone's position, so for a weighted mesh that position is taken off
    // its vertices again. A vertex at x 5 with the bone at x 3 is stored as 2, and 3 + 2 puts it
    // back at 5.
    Vector3 offset = attachment.IsWeighted() ? bonePosition : Vector3{0, 0, 0};
    piece->transform()->set_localPosition(bonePosition);

    skeleton.FillSetupMesh(attachment, *mesh);
    for (auto& v : mesh->vertices) v = matrix.MultiplyVector(v) - offset;
    // Needed after the vertices have changed, because CalculateOffsetAndSize takes its zoom from
    // these bounds.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    _externalMeshRenderers.push_back(renderer);

    if (group) {
        group->extObject = piece;
        group->extMeshFilter = filter;
        group->extMeshRenderer = renderer;
        group->extMaterialPropertyBlock = block;
        // The outline copies vertex positions, so it is traced only once they are final.
        GenerateOutline(*group, *mesh);
    }
}

void SkeletonDrawController::GenerateOutline(SkeletonDrawGroup& group, const Mesh& mesh) {
    OutlineLoop loop = TraceOutline(mesh.triangles);
    if (!loop.complete)
        Log::Warning("GenerateOutline: the mesh of \"" + group.primarySlotName +
                         "\" has more than one boundary loop; its outline is the first",
                     this);
    group.outlinePoints.clear();
    // Indices outside the vertex list are dropped, leaving a shorter outline. A mesh without
    // triangles gives an empty outline and no warning.
    for (int32_t i : loop.indices)
        if (i >= 0 && size_t(i) < mesh.vertices.size()) group.outlinePoints.push_back(mesh.vertices[size_t(i)]);
}

void SkeletonDrawController::GenerateDrawGroups() {
    // Cleared before the checks, so a missing skeleton leaves an empty list, not the old one.
    _skeletonDrawGroups.clear();
    if (!_skeletonAnimation) return;
    if (!_skeletonAnimation->valid()) _skeletonAnimation->Initialize(false);
    Skeleton* skeleton = _skeletonAnimation->skeleton();
    if (!skeleton) return;
    for (int slotIndex : skeleton->drawOrder()) {
        const Slot& slot = skeleton->slots()[size_t(slotIndex)];
        if (!slot.attachment || !slot.attachment->isMesh()) continue;
        SkeletonDrawGroup g;
        g.primarySlotName = slot.attachment->name;
        const std::string& n = g.primarySlotName;
        // The length test keeps the subtraction from wrapping on names under four letters.
        // "TailLine" is a line, "LineTail" a fill.
        bool line = n.size() >= 4 && n.compare(n.size() - 4, 4, "Line") == 0;
        g.groupType = line ? GroupType::Line : GroupType::Fill;
        g.actionType = line ? ActionType::AutoForeground : ActionType::Manual;
        if (slot.data().name != n)
            Log::Warning("GenerateDrawGroups: slot \"" + slot.data().name + "\" shows \"" + n +
                             "\"; the group names the attachment and will not find its slot",
                         this);
        _skeletonDrawGroups.push_back(std::move(g));
    }
    static const char* const kWords[] = {"Tail", "Foot",  "Hoof", "Leg",   "Paw", "Body",   "Ear",
                                         "Mouth", "Nose", "Brow", "Pupil", "Eye", "Muzzle", "Head"};
    auto& list = _skeletonDrawGroups;
    // Each match moves to the front, so words later in the table end up earlier in the list: Body,
    // Head, Tail becomes Tail, Body, Head, then Body, Tail, Head, and finally Head, Body, Tail. A
    // name with several words follows the last one that matches, and names with none sink to the
    // end. Erasing at i and inserting at 0 shifts only entries already looked at, so the index
    // skips nothing.
    for (const char* word : kWords)
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].primarySlotName.find(word) != std::string::npos) {
                SkeletonDrawGroup g = std::move(list[i]);
                list.erase(list.begin() + std::ptrdiff_t(i));
                list.insert(list.begin(), std::move(g));
            }
}

}  // namespace Pigmo::Minigames::AnimatedColoring
