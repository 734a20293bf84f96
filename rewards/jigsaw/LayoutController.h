#pragma once
// The board of the rewards jigsaw: a background quad showing the first capture (the silhouette),
// two frames around it, and for every cell of a columns x rows grid on a `_maxPhysicalSize` area
// a slot and a piece made from templates. Each inner edge gets one joint: the two facing sides
// take shapes 1 and 2 (tab and blank), border sides shape 0 (straight). Side meshes are indexed
// side x 3 + shape (sides 0 top, 1 bottom, 2 left, 3 right). Pieces start at tray size, 40 units
// to the right, and show their part of the second capture through one material copied per build,
// so the final fade reaches every piece at once, placed ones included.
// Designer fields: `_dropsRoot`, `_dragsRoot`, `_containerRoot`, `_puzzlePartSprites`,
// `_puzzlePartMeshes`, `_puzzlePartEdgeSprites`, `_puzzlePartOutlineSprites`,
// `_puzzlePartHintSprites`, `_dropPartTemplate`, `_dragPartTemplate`, `_sharedMaterial`,
// `_maxPhysicalSize`, `_backMeshFilter`, `_frame1SpriteRenderer`, `_frame2SpriteRenderer`,
// `_reducingKoeff`, `_puzzleSize`.

#include <array>
#include <vector>

#include "core/asyncs/Promise.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "rewards/jigsaw/ClampedMap.h"
#include "rewards/jigsaw/DragDropPair.h"

namespace Pigmo::Minigames::Rewards {

class LayoutController : public Engine::Component {
public:
    static constexpr int kShapes = 3;
    static constexpr int kMeshes = 12;
    static constexpr float kOutOfView = 40;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kSpriteCellSize = 10.24f;
    static constexpr float kFrame1Margin = 0.56f;
    static constexpr float kFrame2Margin = 0.84f;

    Engine::Ref<Engine::Transform> _dropsRoot;
    Engine::Ref<Engine::Transform> _dragsRoot;
    Engine::Ref<Engine::Transform> _containerRoot;
    std::vector<Engine::SpritePtr> _puzzlePartSprites;
    std::array<Engine::MeshPtr, kMeshes> _puzzlePartMeshes;
    std::array<Engine::SpritePtr, kShapes> _puzzlePartEdgeSprites;
    std::array<Engine::SpritePtr, kShapes> _puzzlePartOutlineSprites;
    std::array<Engine::SpritePtr, kShapes> _puzzlePartHintSprites;
    Engine::Template _dropPartTemplate;
    Engine::Template _dragPartTemplate;
    Engine::MaterialPtr _sharedMaterial;
    Engine::Vector2 _maxPhysicalSize{20, 14};
    Engine::Ref<Engine::MeshFilter> _backMeshFilter;
    Engine::Ref<Engine::SpriteRenderer> _frame1SpriteRenderer;
    Engine::Ref<Engine::SpriteRenderer> _frame2SpriteRenderer;
    float _reducingKoeff = 0.225f;
    Engine::Vector2Int _puzzleSize{2, 2};

    Engine::Transform* DragsRoot() const { return _dragsRoot.get(); }
    Engine::Transform* ContainerRoot() const { return _containerRoot.get(); }
    Engine::Vector2 MaxPhysicalSize() const { return _maxPhysicalSize; }
    Engine::Vector2 PhysicalSize() const { return _physicalSize; }
    Engine::Vector2 PartSize() const { return _partSize; }
    Engine::Vector2Int PuzzleSize() const { return _puzzleSize; }
    const Engine::MaterialPtr& material() const { return _material; }
    const ClampedMap<DragDropPairPtr>& DragDropControllers() const { return _dragDropControllers; }

    void Initialize(Engine::Vector2Int size, Engine::Vector2 cameraSize);
    void Generate(Engine::Vector2 cameraSize);
    void SetupDragDropControllers(const DragDropPairPtr& neighbour, const DragDropPairPtr& pair,
                                  int neighbourSide, int side, int neighbourOffset, int offset);
    void SetupDragDropController(const DragDropPair& pair, int side, int offset, int shape);
    void DeInitialize();

    Tavo::Core::Asyncs::Promise<> ShowBack();
    Tavo::Core::Asyncs::Promise<> HideBack();
    Tavo::Core::Asyncs::Promise<> HideDrags();
    void ShowFrame();
    void HideFrame();

    std::vector<DragDropPairPtr> GetPairsShuffled() const;
    // Every pair, rows from the top, columns from the left.
    std::vector<DragDropPairPtr> GetPairs() const;

private:
    void FadeFrames(float alpha);

    Engine::Vector2 _physicalSize;
    Engine::Vector2 _partSize;
    Engine::MaterialPtr _material;
    ClampedMap<DragDropPairPtr> _dragDropControllers;
};

}  // namespace Pigmo::Minigames::Rewards
