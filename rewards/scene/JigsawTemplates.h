#pragma once
// The rewards jigsaw's templates and art: the piece and the slot as object trees, and the side
// meshes and line pictures made from the vector source content/rewards/Jigsaw.json with the
// animators of content/rewards/. A missing or broken source logs one line and leaves the art
// empty (straight, unlined pieces), so the scene still plays.

#include <array>
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

namespace Pigmo::Minigames::Rewards {

inline constexpr int kSurfaceLayer = 8;
inline constexpr int kPieceLayer = 9;
inline constexpr int kSlotLayer = 10;
// Orders within the board: frames, back quad, slots, then pieces (lifted further while dragged).
inline constexpr int kFrameOrder = -30;
inline constexpr int kBackOrder = -20;
inline constexpr int kSlotOrder = -10;

struct JigsawArt {
    std::array<Engine::MeshPtr, 12> meshes;
    std::array<Engine::SpritePtr, 3> edges, outlines, hints;
    Engine::SpritePtr effect;
    Engine::AnimatorControllerPtr pieceAnimator, slotAnimator;
};

std::shared_ptr<const JigsawArt> LoadJigsawArt();
Engine::Template PieceTemplate(std::shared_ptr<const JigsawArt> art);
Engine::Template SlotTemplate(std::shared_ptr<const JigsawArt> art);

}  // namespace Pigmo::Minigames::Rewards
