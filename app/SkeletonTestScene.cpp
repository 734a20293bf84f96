/*
 * Builds a scene that plays six skeleton characters in the world and one more on a canvas, so both
 * ways of drawing a skeleton can be seen together. Each character gets its data asset and starting
 * animation first and is initialised afterwards.
 */
#include "app/SkeletonTestScene.h"

#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Pigmo::App {

namespace {
using namespace Engine;

// Each name serves as both asset name and object name, and its index decides grid place and
// animation. The loop below counts to a fixed 6, so change the two together.
const char* const kAnimals[] = {"Cat", "Dog", "Bunny", "Bear", "Frog", "Chick"};

void BuildSkeletonTest(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->set_orthographicSize(5.4f);
    c->set_backgroundColor(Color(0.86f, 0.94f, 1.0f, 1));

    // A meadow under the characters.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-12, -5.4f, 0}, {12, -5.4f, 0}, {12, -0.6f, 0}, {-12, -0.6f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color grass(0.62f, 0.86f, 0.5f, 1);
    mesh->colors = {grass, grass, grass, grass};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    // The ground shares z 0 with the characters, so the low sorting order is what keeps it behind
    // them.
    ground->AddComponent<MeshRenderer>()->set_sortingOrder(-10);

    for (int i = 0; i < 6; ++i) {
        auto data = Resources::Load<SkeletonDataAsset>(std::string("skeletons/") + kAnimals[i]);
        auto* g = GameObject::Create(kAnimals[i]);
        // Three columns at x -6, -2 and 2, in two rows. Index 4, the frog, gets column 1 of the
        // lower row: (-2, -4.6).
        g->transform()->set_position({-6.0f + 4.0f * float(i % 3), i < 3 ? 0.9f : -4.6f, 0});
        auto* s = g->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset = data;
        s->startingAnimation = i % 2 ? "menu" : "idle";
        s->Initialize(true);
        if (i == 2 && s->state()) {
            // A tap reaction, then back to idle.
            s->state()->SetAnimation(0, "tap", false);
            s->state()->AddAnimation(0, "idle", true, 0);
        }
    }

    // The same character drawn on a canvas, small, in the corner.
    auto* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
    auto* g = GameObject::Create("UiCat", canvas->transform());
    auto* rt = g->AddComponent<UI::RectTransform>();
    // Anchored to the canvas's top right corner with the pivot at bottom centre: the right edge
    // ends 160 - 120 = 40 units from the side, the top 330 - 300 = 30 below the upper edge.
    rt->Set({1, 1}, {1, 1}, {0.5f, 0}, {-160, -330}, {240, 300});
    auto* sg = g->AddComponent<UI::SkeletonGraphic>();
    sg->skeletonDataAsset = Resources::Load<SkeletonDataAsset>("skeletons/Cat");
    sg->startingAnimation = "menu";
    sg->meshScale = 60;
    sg->Initialize(true);
}
}  // namespace

void RegisterSkeletonTestScene() { SceneRegistry::Register(kSkeletonTestScene, BuildSkeletonTest); }

}  // namespace Pigmo::App
