/*
 * Loads the art that pieces and slots share and describes how one of each is built as a tree of
 * objects. LoadJigsawArt reads the sources into a JigsawArt, and each template captures that art
 * in a function that builds a tree under a given parent. The builders add mesh filters and line
 * renderers without a mesh or sprite and store pointers to them in DragController or
 * DropController, so filling them in is left to later code.
 */
#include "rewards/scene/JigsawTemplates.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "rewards/jigsaw/DragController.h"
#include "rewards/jigsaw/DropController.h"
#include "rewards/maker/JigsawMaker.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::Rewards {

using namespace Engine;

namespace {

// This order is the side index of the art's meshes, side x 3 + shape, so a tab on the left is 2 x
// 3 + 1 = 7. The controllers' arrays use the same index; names, angles and meshes must be
// reordered together.
constexpr const char* kSideNames[] = {"Top", "Bottom", "Left", "Right"};
// Each side's line picture is drawn for the top side and turned onto its own.
constexpr float kSideAngles[] = {0, 180, 90, -90};
const Vector3 kShadowOffset{0.22f, -0.22f, 0};
const Color kShadowColor{0.16f, 0.1f, 0.3f, 0.35f};

// Lets a parse error out as an exception, so its callers here sit inside try blocks.
nlohmann::json ReadJson(const char* file) {
    auto path = Platform::ContentPath() / "rewards" / file;
    return nlohmann::json::parse(Files::ReadAllText(path.string()));
}

// For the line pictures the pivot is the cell centre, which lies below the strip; turning the
// sprite about it therefore carries the strip to another side of the cell.
SpritePtr SpriteFrom(const Image& image, float ppu, Vector2 pivot, const std::string& name) {
    auto texture = Texture::FromImage(image, name);
    texture->set_filterMode(FilterMode::Bilinear);
    auto sprite = Sprite::Create(texture, {0, 0, float(image.width), float(image.height)}, pivot, ppu);
    sprite->set_name(name);
    return sprite;
}

GameObject* Child(const char* name, Transform* parent, int layer) {
    auto* g = GameObject::Create(name, parent);
    g->set_layer(layer);
    return g;
}

}  // namespace

std::shared_ptr<const JigsawArt> LoadJigsawArt() {
    auto art = std::make_shared<JigsawArt>();
    try {
        // The whole set is made before the first assignment, so a source that MakeJigsaw rejects
        // leaves the meshes and line sprites null.
        auto made = Pigmo::Rewards::Maker::MakeJigsaw(ReadJson("Jigsaw.json"));
        for (size_t i = 0; i < art->meshes.size(); ++i)
            art->meshes[i] = std::make_shared<Mesh>(made.meshes[i]);
        for (size_t s = 0; s < 3; ++s) {
            art->edges[s] =
                SpriteFrom(made.edges[s], made.pixelsPerUnit, made.pivot, "JigsawEdge" + std::to_string(s));
            art->outlines[s] = SpriteFrom(made.outlines[s], made.pixelsPerUnit, made.pivot,
                                          "JigsawOutline" + std::to_string(s));
            art->hints[s] =
                SpriteFrom(made.hints[s], made.pixelsPerUnit, made.pivot, "JigsawHint" + std::to_string(s));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("[Rewards] Jigsaw.json: ") + e.what() + "; the pieces are plain");
    }
    // A separate try, so broken animators do not cost the meshes. The piece's animator comes first
    // and stays set if only the slot's fails.
    try {
        art->pieceAnimator = AnimatorController::FromJson(ReadJson("JigsawPiece.controller.json"));
        art->slotAnimator = AnimatorController::FromJson(ReadJson("JigsawSlot.controller.json"));
    } catch (const std::exception& e) {
        Log::Error(std::string("[Rewards] jigsaw animators: ") + e.what());
    }
    // The ring is drawn in code, outside both try blocks, so it does not depend on either source.
    art->effect = Pigmo::Utils::UiBuild::SpriteOf(Pigmo::Utils::UiBuild::Arc(256, 26, 360, false));
    return art;
}

// The function holds the art by shared pointer, which keeps it alive as long as the template.
// Group carries shadow, sides and edges together, while Effect hangs from the root and does not
// follow a move or scaling of Group alone.
Template PieceTemplate(std::shared_ptr<const JigsawArt> art) {
    return {"Templates/RewardsPiece", [art](Transform* parent) -> GameObject* {
                auto* root = Child("Piece", parent, kPieceLayer);
                root->AddComponent<BoxCollider2D>();
                root->AddComponent<SortingGroup>();
                auto* group = Child("Group", root->transform(), kPieceLayer);
                auto* shadow = Child("Shadow", group->transform(), kPieceLayer);
                shadow->transform()->set_localPosition(kShadowOffset);
                auto* edges = Child("Edges", group->transform(), kPieceLayer);
                auto* piece = root->AddComponent<DragController>();
                piece->_groupRoot = group->transform();
                piece->_shadowRoot = shadow->transform();
                piece->_edgeRoot = edges->transform();
                for (int k = 0; k < DragController::kSides; ++k) {
                    // Shadow and side need no turn because each side has meshes of its own; only
                    // the edge picture, drawn for the top, is turned.
                    auto* s = Child(kSideNames[k], shadow->transform(), kPieceLayer);
                    piece->_shadowMeshFilters[size_t(k)] = s->AddComponent<MeshFilter>();
                    auto* sr = s->AddComponent<MeshRenderer>();
                    sr->set_color(kShadowColor);
                    // Sorting within the piece runs from the shadow at -1 to the edges at 1 and
                    // the ring at 2; the sides keep the renderer's default order.
                    sr->set_sortingOrder(-1);
                    auto* side = Child(kSideNames[k], group->transform(), kPieceLayer);
                    piece->_meshFilters[size_t(k)] = side->AddComponent<MeshFilter>();
                    side->AddComponent<MeshRenderer>();
                    auto* edge = Child(kSideNames[k], edges->transform(), kPieceLayer);
                    // A turn of 90 degrees carries the top strip to the left, and -90 to the
                    // right.
                    edge->transform()->set_localEulerAngles({0, 0, kSideAngles[k]});
                    auto* er = edge->AddComponent<SpriteRenderer>();
                    er->set_sortingOrder(1);
                    piece->_edgeSpriteRenderers[size_t(k)] = er;
                }
                auto* effect = Child("Effect", root->transform(), kPieceLayer);
                auto* ring = effect->AddComponent<SpriteRenderer>();
                ring->set_sprite(art->effect);
                ring->set_color({1, 0.95f, 0.55f, 0.9f});
                ring->set_sortingOrder(2);
                piece->_effectObject = effect;
                auto* animator = root->AddComponent<Animator>();
                // Null when the animators failed to load; the Animator is still added, but gets no
                // controller.
                if (art->pieceAnimator) animator->set_runtimeAnimatorController(art->pieceAnimator);
                return root;
            }};
}

// Works like PieceTemplate, with outline and hint under separate roots so that either set can be
// handled as a whole.
Template SlotTemplate(std::shared_ptr<const JigsawArt> art) {
    return {"Templates/RewardsSlot", [art](Transform* parent) -> GameObject* {
                auto* root = Child("Slot", parent, kSlotLayer);
                root->AddComponent<BoxCollider2D>();
                auto* group = Child("Group", root->transform(), kSlotLayer);
                auto* outline = Child("Outline", group->transform(), kSlotLayer);
                auto* hint = Child("Hint", group->transform(), kSlotLayer);
                auto* slot = root->AddComponent<DropController>();
                slot->_outlineRoot = outline->transform();
                slot->_hintRoot = hint->transform();
                for (int k = 0; k < DropController::kSides; ++k) {
                    auto* o = Child(kSideNames[k], outline->transform(), kSlotLayer);
                    o->transform()->set_localEulerAngles({0, 0, kSideAngles[k]});
                    auto* orr = o->AddComponent<SpriteRenderer>();
                    orr->set_sortingOrder(kSlotOrder);
                    slot->_outlineSpriteRenderers[size_t(k)] = orr;
                    auto* h = Child(kSideNames[k], hint->transform(), kSlotLayer);
                    h->transform()->set_localEulerAngles({0, 0, kSideAngles[k]});
                    auto* hr = h->AddComponent<SpriteRenderer>();
                    // The hint at -9 draws over the outline at -10.
                    hr->set_sortingOrder(kSlotOrder + 1);
                    slot->_hintSpriteRenderers[size_t(k)] = hr;
                }
                auto* animator = root->AddComponent<Animator>();
                if (art->slotAnimator) animator->set_runtimeAnimatorController(art->slotAnimator);
                return root;
            }};
}

}  // namespace Pigmo::Minigames::Rewards
