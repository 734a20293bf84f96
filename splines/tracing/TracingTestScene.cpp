/*
 * Builds a scene of letters from a JSON file and lets a driver lead the player through their
 * strokes one at a time. Build makes the camera, the driver and a root object for each letter;
 * AddStroke hangs a spline, two strips, guide dots and an inactive drag handle under it and
 * returns the handle for the driver's list. Once running, the driver turns on the handle at
 * _current and moves on when its amount reaches 1, so the list's order is the order of tracing.
 */
#include "splines/tracing/TracingTestScene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "splines/tracing/DragPointAutoComplete.h"
#include "splines/tracing/SplinePathPoints.h"
#include "splines/tracing/SplineSlicedMesh.h"

namespace Tavo::Game::LearnWrite {

namespace {
using namespace Engine;
using Splines::Core::TavoSplinePoint;
using Splines::Core::TavoSplinePointType;

constexpr float kStrokeWidth = 0.55f;
constexpr float kLetterSpacing = 4.6f;
constexpr float kDotSpacing = 0.1f;  // progress between guide dots

// A round brush of 64 x 64 pixels: with 24-pixel borders its left and right parts become the
// strip's round caps and its middle columns the body.
SpritePtr BrushSprite() {
    constexpr int kSize = 64;
    auto t = Texture::Create(kSize, kSize);
    t->set_filterMode(FilterMode::Bilinear);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance from the pixel's centre to a circle of radius 31, negative inside; alpha
            // falls over one pixel across that edge. In row 32, column 62 gives about -0.5 and
            // alpha 253, column 63 gives 0.504 and alpha 0, so the image's outermost pixels stay
            // clear.
            float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) - (kSize / 2.0f - 1);
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(a * 255)});
        }
    t->Apply();
    auto s = Sprite::Create(t, 100);
    s->set_border({24, 24, 24, 24});
    return s;
}

TexturePtr DiscTexture(int size, Color32 inner, Color32 rim) {
    auto t = Texture::Create(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            Color32 c = d > r * 0.72f ? rim : inner;
            t->SetPixel32(x, y, {c.r, c.g, c.b, uint8_t(a * c.a)});
        }
    t->Apply();
    return t;
}

// Reads six numbers: the position, then the next and the previous handle as x, y offsets from it.
// A shorter array makes at() throw. Widths of 1 leave the strip its full half width on both sides.
TavoSplinePoint ReadPoint(const nlohmann::json& j) {
    TavoSplinePoint p;
    p.position = {j.at(0).get<float>(), j.at(1).get<float>(), 0};
    p.nextDirection = {j.at(2).get<float>(), j.at(3).get<float>(), 0};
    p.prevDirection = {j.at(4).get<float>(), j.at(5).get<float>(), 0};
    p.widthLeft = p.widthRight = 1;
    p.type = TavoSplinePointType::FreeBezier;
    return p;
}

// Zero handles mean a straight side: they become a third of the chord, so the segment stays
// straight but keeps a direction, and with it the strip's width.
void StraightenHandles(std::vector<TavoSplinePoint>& points) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 chord = points[i + 1].position - points[i].position;
        // Each handle is tested by itself, so a curved end facing a zero one keeps its curve.
        // Points at x = 0 and x = 3 get handles of 1 and -1, which spaces the four control points
        // evenly.
        if (points[i].nextDirection.SqrMagnitude() == 0) points[i].nextDirection = chord * (1.0f / 3);
        if (points[i + 1].prevDirection.SqrMagnitude() == 0)
            points[i + 1].prevDirection = chord * (-1.0f / 3);
    }
}

SplineSlicedMesh* AddStrip(Transform* parent, const char* name, Splines::TavoSpline* stroke,
                           const SpritePtr& sprite, Color color, int order) {
    auto* g = GameObject::Create(name, parent);
    g->AddComponent<MeshFilter>();
    g->AddComponent<MeshRenderer>()->set_sortingOrder(order);
    auto* strip = g->AddComponent<SplineSlicedMesh>();
    strip->_spline = stroke;
    strip->_sprite = sprite;
    strip->_color = color;
    strip->_width = kStrokeWidth;
    // Fits the brush's height to the strip: 64 pixels at 100 a unit are 0.64 units, and the factor
    // 0.859 brings them to 0.55. The 24-pixel borders become 0.206 units, below the half width of
    // 0.275 at which the mesh builder caps them.
    strip->_spriteScale = kStrokeWidth * 100 / 64;
    return strip;
}

DragPoint* AddStroke(Transform* letter, const nlohmann::json& points, int index, const SpritePtr& brush,
                     const SpritePtr& dot, const SpritePtr& knob, Color ink) {
    auto* strokeObject = GameObject::Create("Stroke" + std::to_string(index), letter);
    auto* stroke = strokeObject->AddComponent<Splines::TavoSpline>();
    stroke->points.clear();  // a new spline comes with two points of its own
    for (auto& p : points) stroke->points.push_back(ReadPoint(p));
    StraightenHandles(stroke->points);
    stroke->detail = 24;

    AddStrip(strokeObject->transform(), "Track", stroke, brush, Color(0.55f, 0.6f, 0.75f, 0.35f), 1);
    auto* trace = AddStrip(strokeObject->transform(), "Trace", stroke, brush, ink, 3);
    trace->set_finishAmount(0);
    auto* traceRenderer = trace->GetComponent<MeshRenderer>();
    // The mesh builder gives even a zero-length range its two caps, so an amount of 0 alone would
    // leave a blot at the stroke's start.
    traceRenderer->set_enabled(false);

    // Guide dots along the stroke, in stroke order.
    Splines::Core::TavoSplineGeometry world;
    // World positions are needed because the dots are placed with set_position; the letter's root
    // already stands in its place in the row.
    stroke->CopyToWorld(world);
    auto* dots = GameObject::Create("Dots", strokeObject->transform());
    // Ten additions of 0.1f come to slightly more than 1, so the limit has a margin to keep the
    // eleventh dot, and min puts that dot exactly on the end.
    for (float u = 0; u <= 1.0001f; u += kDotSpacing) {
        auto* d = GameObject::Create("Dot", dots->transform());
        d->transform()->set_position(world.GetPointInfo(std::min(u, 1.0f)).position);
        auto* r = d->AddComponent<SpriteRenderer>();
        r->set_sprite(dot);
        r->set_sortingOrder(2);
        d->AddComponent<SplinePathSimplePoint>()->_main = r;
    }

    auto* handle = GameObject::Create("Handle", strokeObject->transform());
    handle->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    handle->AddComponent<DragPointEvents>();
    auto* drag = handle->AddComponent<DragPoint>();
    drag->_spline = stroke;
    handle->AddComponent<DragPointAutoComplete>()->_spline = stroke;
    auto* knobObject = GameObject::Create("Knob", handle->transform());
    auto* knobRenderer = knobObject->AddComponent<SpriteRenderer>();
    knobRenderer->set_sprite(knob);
    knobRenderer->set_sortingOrder(4);
    auto* shake = handle->AddComponent<DragPointNormal>();
    shake->_spline = stroke;
    shake->_view = knobObject->transform();
    shake->set_enabled(false);
    auto* link = handle->AddComponent<DragPoint2SplineSlicedMesh>();
    link->_dragPoint = drag;
    link->_splineSlicedMesh = trace;
    link->_renderer = traceRenderer;

    auto* dotHandler = dots->AddComponent<SplinePathPointsHandler>();
    dotHandler->_spline = stroke;
    dotHandler->_dragPoint = drag;
    handle->SetActive(false);
    return drag;
}

void Build(Scene&) {
    UI::EventSystem::Of(App::Current());  // the handles take their drags from it
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.97f, 0.96f, 1.0f, 1));

    // Made before the file is read, so a failed load leaves a scene whose driver has an empty list
    // and does nothing.
    auto* driver = GameObject::Create("Tracing")->AddComponent<TracingTestDriver>();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(Files::ReadAllText(Platform::ContentPath() / "tracing" / "Letters.json"));
    } catch (const std::exception& e) {
        Log::Error(std::string("[TracingTest] Letters.json: ") + e.what() + "; nothing to trace");
        return;
    }
    auto brush = BrushSprite();
    auto dot = Sprite::Create(DiscTexture(24, {255, 255, 255, 255}, {150, 160, 190, 255}), 100);
    auto knob = Sprite::Create(DiscTexture(80, {255, 210, 80, 255}, {230, 120, 40, 255}), 100);
    const Color inks[] = {
        {0.95f, 0.35f, 0.45f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.35f, 0.75f, 0.4f, 1}, {0.7f, 0.45f, 0.9f, 1}};
    const auto& letters = doc.value("letters", nlohmann::json::array());
    // Centres the row on x = 0: three letters stand at -4.6, 0 and 4.6.
    float x0 = -kLetterSpacing * float(letters.size() - 1) / 2;
    int li = 0;
    for (const auto& letter : letters) {
        auto* root = GameObject::Create("Letter" + letter.value("name", std::string("?")));
        root->transform()->set_position({x0 + kLetterSpacing * float(li), 0, 0});
        int si = 0;
        for (const auto& stroke : letter.at("strokes"))
            driver->_handles.push_back(
                AddStroke(root->transform(), stroke, si++, brush, dot, knob, inks[li % 4]));
        ++li;
    }
}
}  // namespace

// Null both before Start, when the index is -1, and after the last stroke, when it equals the
// list's size; callers test for it.
DragPoint* TracingTestDriver::CurrentHandle() const {
    return _current >= 0 && _current < int(_handles.size()) ? _handles[size_t(_current)].get() : nullptr;
}

void TracingTestDriver::Start() {
    for (auto& h : _handles) {
        if (!h) continue;
        // A Subscription can be neither copied nor moved, so the growing vector holds pointers.
        // They go with the driver and unsubscribe as they do.
        _onIncorrect.push_back(std::make_unique<Subscription<float>>());
        _onIncorrect.back()->Set(h.get(), h->OnIncorrectAmount, [h = h](float) {
            // Re-enabling the shake starts it again.
            if (!h) return;
            if (auto* shake = h->GetComponent<DragPointNormal>()) {
                shake->set_enabled(false);
                shake->set_enabled(true);
            }
        });
    }
    Show(0);
}

void TracingTestDriver::Show(int index) {
    // The old handle must be found before _current changes, since CurrentHandle reads it. An index
    // past the end just hides the last handle.
    if (DragPoint* old = CurrentHandle()) old->gameObject()->SetActive(false);
    _current = index;
    if (DragPoint* now = CurrentHandle()) now->gameObject()->SetActive(true);
}

void TracingTestDriver::Update() {
    DragPoint* h = CurrentHandle();
    // With three handles, finishing the last calls Show(3); from then on CurrentHandle is null and
    // nothing more happens.
    if (h && h->Amount() >= 1) Show(_current + 1);
}

void RegisterTracingTestScene() { SceneRegistry::Register(kTracingTestScene, Build); }

}  // namespace Tavo::Game::LearnWrite
