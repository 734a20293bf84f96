/*
 * Supplies tests of animated painting with what they need in memory: a skeleton asset read from
 * two JSON literals, tool settings, and a test base class that sets up the screen and plays a
 * finger. The constructor prepares screen and camera; a test then calls BuildPainter and
 * StartPainter, may aim the painter at part of the page, sends strokes through the input queue and
 * reads the result back with Px. ScreenOf's numbers hold only for the constructor's camera and
 * resolution.
 */
#pragma once
// Fixtures of the animated coloring tests.
// A small mesh character on one 64 x 64 page: bones root -> body (2, 1) -> tail (-1, 0, turned
// 90); slots in draw order: Tail (a mesh weighted to body and tail), Body (a quad of two
// triangles on body), Hat (a region attachment), BodyLine (a quad on body); regions Body (the
// page's lower-left quarter), BodyLine (lower right), Tail and Hat above.
// A painter rig on a 200 x 200 screen (20 px a world unit, the main camera at the origin) with a
// 10 x 10 draw area: a 64 x 64 page gives 6.4 page pixels a paint-view unit.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "animated/draw/SkeletonDrawController.h"
#include "animated/paint/AnimatedPainterRig.h"
#include "engine/assets/Asset.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/common/TestApp.h"

namespace AnimatedFixtures {

using namespace Pigmo::Minigames::AnimatedColoring;

// Region y counts down from the top of the page, so y = 32 on a 64-pixel page is the lower half.
inline nlohmann::json AtlasDoc() {
    return nlohmann::json::parse(R"({
      "type": "SkeletonAtlas",
      "pages": [{"name": "p", "image": {"ref": "fx/page"}, "width": 64, "height": 64}],
      "regions": [
        {"name": "Body", "x": 0, "y": 32, "width": 32, "height": 32},
        {"name": "BodyLine", "x": 32, "y": 32, "width": 32, "height": 32},
        {"name": "Tail", "x": 0, "y": 0, "width": 16, "height": 16},
        {"name": "Hat", "x": 16, "y": 0, "width": 16, "height": 16}
      ]})");
}

// Each weight reads bone, x, y in that bone's space, share; a vertex's shares add up to 1. The
// Tail's second vertex blends (-0.5, 0) on body with (0.5, 0) on tail, which the 90-degree turn
// puts at (-1, 0.5) in body space: halfway is (-0.75, 0.25), or (1.25, 1.25) from the root. The
// idle animation keys the tail bone alone, so the quads on body stay still.
inline nlohmann::json SkeletonDoc() {
    return nlohmann::json::parse(R"({
      "type": "SkeletonData",
      "atlases": [{"ref": "fx/atlas"}],
      "bones": [
        {"name": "root"},
        {"name": "body", "parent": "root", "x": 2, "y": 1},
        {"name": "tail", "parent": "body", "x": -1, "rotation": 90}
      ],
      "slots": [
        {"name": "Tail", "bone": "tail", "attachment": "Tail"},
        {"name": "Body", "bone": "body", "attachment": "Body"},
        {"name": "Hat", "bone": "body", "attachment": "Hat"},
        {"name": "BodyLine", "bone": "body", "attachment": "BodyLine"}
      ],
      "skin": {
        "Tail": {"Tail": {"type": "mesh", "region": "Tail", "uvs": [0, 0, 1, 0, 0.5, 1],
                          "weights": [[["body", -1.5, 0, 1]], [["body", -0.5, 0, 0.5], ["tail", 0.5, 0, 0.5]],
                                      [["tail", 1, 0, 1]]],
                          "triangles": [0, 1, 2]}},
        "Body": {"Body": {"type": "mesh", "region": "Body", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                          "vertices": [-1, -1, 1, -1, 1, 1, -1, 1], "triangles": [0, 1, 2, 0, 2, 3]}},
        "Hat": {"Hat": {"width": 1, "height": 1}},
        "BodyLine": {"BodyLine": {"type": "mesh", "region": "BodyLine", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                                  "vertices": [-1, -1, 1, -1, 1, 1, -1, 1], "triangles": [0, 1, 2, 0, 2, 3]}}
      },
      "animations": {"idle": {"bones": {"tail": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 30}]}}}}
    })");
}

inline std::shared_ptr<Engine::SkeletonDataAsset> FixtureSkeleton() {
    auto page = Engine::Texture::Create(64, 64);
    page->Fill({200, 150, 100, 255});
    page->set_name("page");
    // The resolvers ignore the references and hand back the objects made here, so no asset files
    // are needed. Each call makes a new page, so tests don't share pixels.
    auto atlas = Engine::SkeletonJson::ReadAtlas(AtlasDoc(), [page](const nlohmann::json&) { return page; });
    auto asset = std::make_shared<Engine::SkeletonDataAsset>();
    asset->data = Engine::SkeletonJson::ReadSkeleton(SkeletonDoc(), [&](const nlohmann::json&) { return atlas; });
    return asset;
}

inline SkeletonDrawGroup Group(const char* slot, GroupType type, ActionType action) {
    SkeletonDrawGroup g;
    g.primarySlotName = slot;
    g.groupType = type;
    g.actionType = action;
    return g;
}

inline PaintToolConfigPtr Tool(std::vector<Engine::Color> colors, bool move, Engine::SpritePtr brush) {
    auto palette = std::make_shared<PaletteConfig>();
    for (auto c : colors) palette->Colors.push_back({c, nullptr});
    auto tool = std::make_shared<PaintToolConfig>();
    tool->_palette = palette;
    tool->_move = move;
    tool->_brushSprite = std::move(brush);
    tool->_repeatCount = 8;
    return tool;
}

// kInk's 0.1 falls on 25.5 of 255, between two byte values, so comparing it exactly with a stored
// pixel depends on rounding.
inline constexpr Engine::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kInk{0.1f, 0.1f, 0.1f, 1}, kWhite{1, 1, 1, 1};

class AnimatedTest : public TestSupport::AppTest {
protected:
    AnimatedTest() {
        Engine::Screen::SetResolution(200, 200);
        auto* camGo = Engine::GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        camera = camGo->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(5);
        camera->set_backgroundColor({1, 1, 1, 1});
    }
    ~AnimatedTest() override {
        // The resolution is static and would otherwise carry over into the next test.
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // Tools in slot order: brush (red, blue), glitter, pattern, colors, fill (ink, white), line (ink, white).
    void BuildPainter(int pool = 8) {
        AnimatedPainterRigOptions o;
        o.stampPool = pool;
        painter = BuildAnimatedPainterRig(camera, o);
        auto brush = Tool({kRed, kBlue}, true, SolidSquareSprite(4, 1));
        auto fill = Tool({kInk, kWhite}, false, SolidSquareSprite(4, 1));
        fill->_tile = true;
        fill->_size = {12, 12};
        fill->_once = true;
        auto line = Tool({kInk, kWhite}, true, SolidSquareSprite(4, 0.5f));
        // The first four slots share one config object, so a change made through one of them shows
        // in all four.
        painter->_paintToolConfigs = {brush, brush, brush, brush, fill, line};
    }
    void StartPainter(int page = 64) {
        painter->Initialize({page, page}, 1);
        Frames(1);
    }

    // The group rectangle of the page's lower-left quarter.
    void AimAtLowerLeft() {
        // The offset is the rectangle's centre: 0.25 plus or minus half of 0.5 spans 0 to 0.5 on
        // both axes. The scale is the inverse of the size, so change them together.
        painter->SetPaintOffset({0.25f, 0.25f});
        painter->SetPaintSize({0.5f, 0.5f});
        painter->SetPaintScale(2);
    }

    // The camera's origin is pixel (100, 100), the middle of the screen; (1, -2) becomes (120,
    // 60).
    static Engine::Vector2 ScreenOf(Engine::Vector2 world) { return {100 + world.x * 20, 100 + world.y * 20}; }
    void Push(Engine::InputEventType type, Engine::Vector2 world) {
        Engine::InputEvent e;
        e.type = type;
        e.device = Engine::PointerDevice::Touch;
        e.position = ScreenOf(world);
        Engine::InputQueue::Main().Push(e);
    }
    // Frames run after every event, so the positions arrive one by one instead of piling up in the
    // queue. From x = -2 to 1 the six moves land on -1.5, -1, -0.5, 0, 0.5 and 1; with steps = 0
    // it is a press and a release without a move.
    void Stroke(Engine::Vector2 from, Engine::Vector2 to, int steps = 6) {
        Push(Engine::InputEventType::PointerDown, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Push(Engine::InputEventType::PointerMove, Engine::Vector2::LerpUnclamped(from, to, float(i) / float(steps)));
            Frames(1);
        }
        Push(Engine::InputEventType::PointerUp, to);
        Frames(2);
    }

    Engine::Color32 Px(int x, int y) const { return painter->PaintTexture()->GetPixel32(x, y); }

    // A character template: the controller on its object, the skeleton under it as "Skeleton".
    SkeletonDrawController* BuildCharacter(std::vector<SkeletonDrawGroup> groups) {
        // In force to the end of the function, so the objects and components below are all made
        // under it.
        Engine::App::BuildScope scope(app);
        auto* root = Engine::GameObject::Create("Fixture");
        auto* skGo = Engine::GameObject::Create("Skeleton", root->transform());
        auto* skeleton = skGo->AddComponent<Engine::SkeletonAnimation>();
        skeleton->skeletonDataAsset = FixtureSkeleton();
        auto* controller = root->AddComponent<SkeletonDrawController>();
        controller->_skeletonAnimation = skeleton;
        controller->_skeletonDrawGroups = std::move(groups);
        return controller;
    }

    Engine::Camera* camera = nullptr;
    // Null until BuildPainter sets it; StartPainter, AimAtLowerLeft and Px need it set.
    PaintControllerAnimated* painter = nullptr;
};

}  // namespace AnimatedFixtures
