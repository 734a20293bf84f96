#include "app/EngineTestScenes.h"

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Pigmo::App {

namespace {
using namespace Engine;

TexturePtr Disc(int size, Color32 inside, float ringWidth = 0) {
    auto t = Texture::Create(size, size, ringWidth > 0 ? TextureFormat::Alpha8 : TextureFormat::RGBA32);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            bool on = ringWidth > 0 ? (d <= r && d >= r - ringWidth) : d <= r;
            t->SetPixel32(x, y, on ? inside : Color32{0, 0, 0, 0});
        }
    return t;
}

TexturePtr Checker(int size, int cell, Color32 a, Color32 b) {
    auto t = Texture::Create(size, size);
    t->set_filterMode(FilterMode::Point);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, ((x / cell + y / cell) & 1) ? a : b);
    return t;
}

SpriteRenderer* AddSprite(const char* name, TexturePtr tex, Vector3 pos, float ppu = 100) {
    auto* g = GameObject::Create(name);
    g->transform()->set_position(pos);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->set_sprite(Sprite::Create(std::move(tex), ppu));
    return r;
}

void BuildEngineTest(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->set_orthographicSize(5.4f);
    c->set_backgroundColor(Color(0.93f, 0.95f, 1.0f, 1));

    // A sky-to-grass gradient from vertex colors.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-12, -5.4f, 0}, {12, -5.4f, 0}, {12, 5.4f, 0}, {-12, 5.4f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color sky(0.55f, 0.8f, 1, 1), grass(0.55f, 0.85f, 0.45f, 1);
    mesh->colors = {grass, grass, sky, sky};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto* bg = GameObject::Create("Background");
    bg->transform()->set_position({0, 0, 1});
    bg->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    bg->AddComponent<MeshRenderer>()->set_sortingOrder(-10);

    auto* sun = AddSprite("Sun", Disc(160, {255, 210, 60, 255}), {-5, 2.8f, 0});
    sun->set_sortingOrder(1);
    auto* ring = AddSprite("SunOutline", Disc(160, {0, 0, 0, 255}, 8), {-5, 2.8f, 0});
    ring->set_color(Color::black());
    ring->set_sortingOrder(2);
    ring->set_sharedMaterial(Material::Create("Sprites/AlphaTint"));

    auto* board = AddSprite("Board", Checker(256, 32, {240, 90, 120, 255}, {255, 255, 255, 255}), {3.5f, 0.5f, 0});
    board->transform()->set_localEulerAngles({0, 0, 15});
    board->set_maskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    board->set_sortingOrder(1);
    auto* mask = GameObject::Create("BoardMask");
    mask->transform()->set_position({3.5f, 0.5f, 0});
    mask->AddComponent<SpriteMask>()->set_sprite(Sprite::Create(Disc(256, {255, 255, 255, 255}), 100));

    auto* ball = AddSprite("Ball", Disc(120, {80, 120, 255, 255}), {0, -2.5f, 0});
    ball->set_color(Color(1, 1, 1, 0.8f));
    ball->set_sortingOrder(3);
}
}  // namespace

void RegisterEngineTestScenes() { SceneRegistry::Register(kEngineTestScene, BuildEngineTest); }

}  // namespace Pigmo::App
