/*
 * Builds two small scenes directly from engine calls, painting the sprite textures pixel by pixel
 * in code. RegisterEngineTestScenes hands the two builders to the SceneRegistry under their scene
 * names. Each builder sets up its own camera, then uses the Add helpers, which create an object,
 * attach a component and return that component for further tuning. The sprite scene layers its
 * content by sorting order, while the UI scene hangs its content under one canvas.
 */
#include "app/EngineTestScenes.h"

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Pigmo::App {

namespace {
using namespace Engine;

// With no ringWidth this paints a filled RGBA32 circle. A positive ringWidth paints just the rim
// into an Alpha8 texture, which keeps no colour, so a ring has to get its colour from the
// renderer.
TexturePtr Disc(int size, Color32 inside, float ringWidth = 0) {
    auto t = Texture::Create(size, size, ringWidth > 0 ? TextureFormat::Alpha8 : TextureFormat::RGBA32);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre, hence the half. For size 160 the
            // radius is 80: pixel (0, 0) lies about 112 away and stays clear, and a ring of width
            // 8 covers distances 72 to 80, just inside the edge of a filled disc of the same size.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            bool on = ringWidth > 0 ? (d <= r && d >= r - ringWidth) : d <= r;
            t->SetPixel32(x, y, on ? inside : Color32{0, 0, 0, 0});
        }
    return t;
}

// Integer division turns a pixel into its cell, and the parity of the two cell indices picks the
// colour. With cell 32, pixel (0, 0) gives 0 and takes b, while (32, 0) gives 1 and takes a.
TexturePtr Checker(int size, int cell, Color32 a, Color32 b) {
    auto t = Texture::Create(size, size);
    // Point sampling keeps the cell edges hard instead of blending neighbouring colours.
    t->set_filterMode(FilterMode::Point);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, ((x / cell + y / cell) & 1) ? a : b);
    return t;
}

// ppu is texture pixels per world unit, so at the default 100 a 256 pixel texture is 2.56 units
// wide.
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
    // The quad reaches 5.4 above and below the centre, matching the camera's orthographic size, so
    // it fills the view's height.
    mesh->vertices = {{-12, -5.4f, 0}, {12, -5.4f, 0}, {12, 5.4f, 0}, {-12, 5.4f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color sky(0.55f, 0.8f, 1, 1), grass(0.55f, 0.85f, 0.45f, 1);
    // Colours pair with vertices by index: the first two vertices are the bottom edge and the last
    // two the top. Reordering one list without the other would turn the gradient.
    mesh->colors = {grass, grass, sky, sky};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto* bg = GameObject::Create("Background");
    bg->transform()->set_position({0, 0, 1});
    bg->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    bg->AddComponent<MeshRenderer>()->set_sortingOrder(-10);

    auto* sun = AddSprite("Sun", Disc(160, {255, 210, 60, 255}), {-5, 2.8f, 0});
    sun->set_sortingOrder(1);
    // Same size and position as the sun, so the rim lands on the disc's edge; the higher sorting
    // order draws it on top.
    auto* ring = AddSprite("SunOutline", Disc(160, {0, 0, 0, 255}, 8), {-5, 2.8f, 0});
    ring->set_color(Color::black());
    ring->set_sortingOrder(2);
    ring->set_sharedMaterial(Material::Create("Sprites/AlphaTint"));

    auto* board =
        AddSprite("Board", Checker(256, 32, {240, 90, 120, 255}, {255, 255, 255, 255}), {3.5f, 0.5f, 0});
    board->transform()->set_localEulerAngles({0, 0, 15});
    board->set_maskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    board->set_sortingOrder(1);
    auto* mask = GameObject::Create("BoardMask");
    mask->transform()->set_position({3.5f, 0.5f, 0});
    // Mask and board are both 256 pixels at 100 per unit and share a position, so the circle's
    // diameter equals the checker's side.
    mask->AddComponent<SpriteMask>()->set_sprite(Sprite::Create(Disc(256, {255, 255, 255, 255}), 100));

    auto* ball = AddSprite("Ball", Disc(120, {80, 120, 255, 255}), {0, -2.5f, 0});
    // The disc's own pixels are opaque; the translucency comes from the tint's alpha of 0.8.
    ball->set_color(Color(1, 1, 1, 0.8f));
    ball->set_sortingOrder(3);
}
// A rect of `size` (reference units) whose centre sits `pos` from its parent's centre.
UI::RectTransform* AddRect(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<UI::RectTransform>();
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return rt;
}

UI::Text* AddLabel(const char* name, Transform* parent, Vector2 pos, Vector2 size, std::string text,
                   int fontSize, Color color) {
    auto* t = AddRect(name, parent, pos, size)->gameObject()->AddComponent<UI::Text>();
    t->set_text(std::move(text));
    t->set_fontSize(fontSize);
    t->set_color(color);
    t->set_alignment(UI::TextAnchor::MiddleCenter);
    // Labels lie over the button and the field, so they stay out of pointer hits and leave those
    // to the image beneath.
    t->raycastTarget = false;
    return t;
}

void BuildUiTest(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->set_orthographicSize(5.4f);
    c->set_backgroundColor(Color(0.96f, 0.93f, 0.85f, 1));

    auto* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
    Transform* root = canvas->transform();
    Color ink(0.2f, 0.2f, 0.3f, 1);
    AddLabel("Title", root, {0, 380}, {1600, 120}, "Привет! Hello!", 80, ink);
    auto* counter = AddLabel("Counter", root, {0, 200}, {1200, 100}, "Taps: 0", 64, ink);

    auto* buttonImage =
        AddRect("Button", root, {0, -20}, {480, 160})->gameObject()->AddComponent<UI::Image>();
    buttonImage->set_color(Color(0.3f, 0.55f, 0.95f, 1));
    auto* button = buttonImage->gameObject()->AddComponent<UI::Button>();
    button->targetGraphic = buttonImage;
    AddLabel("Label", buttonImage->transform(), {0, 0}, {460, 150}, "Press me", 60, Color::white());
    // The count is shared with the listener because it must outlive this function. It is
    // incremented before it is printed, so the first tap shows "Taps: 1".
    auto taps = std::make_shared<int>(0);
    button->onClick.AddListener([counter, taps] { counter->set_text("Taps: " + std::to_string(++*taps)); });

    auto* fieldImage = AddRect("Field", root, {0, -260}, {900, 110})->gameObject()->AddComponent<UI::Image>();
    auto* field = fieldImage->gameObject()->AddComponent<UI::InputField>();
    // Text and placeholder use the same rectangle, 20 units in from the field's sides, so typed
    // text starts where the hint did.
    auto* text = AddLabel("Text", fieldImage->transform(), {0, 0}, {860, 90}, "", 48, ink);
    text->set_alignment(UI::TextAnchor::MiddleLeft);
    auto* hint = AddLabel("Placeholder", fieldImage->transform(), {0, 0}, {860, 90},
                          "Type here / Пишите здесь", 48, Color(0.6f, 0.6f, 0.65f, 1));
    hint->set_alignment(UI::TextAnchor::MiddleLeft);
    field->textComponent = text;
    field->placeholder = hint;
}
}  // namespace

// The builders are passed as functions, not called, so registering creates no objects or textures.
void RegisterEngineTestScenes() {
    SceneRegistry::Register(kEngineTestScene, BuildEngineTest);
    SceneRegistry::Register(kUiTestScene, BuildUiTest);
}

}  // namespace Pigmo::App
