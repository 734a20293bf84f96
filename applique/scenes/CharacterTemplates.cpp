/*
 * Turns a character's JSON file into Bezier strokes and derives three things from them: the line
 * art of the picture, a list of path points, and the tracing object with a draggable handle per
 * usable stroke. All three sample the same spline geometry, which keeps tracing and picture on the
 * same lines. Coordinates are units around the picture's centre with y up; the line art alone is
 * converted to a 0 to 100 space. Registered templates read their file again on each instantiation.
 */
#include "applique/scenes/CharacterTemplates.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "applique/tracing/CharacterWriteController.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPointAutoComplete.h"
#include "splines/tracing/DragPointNormal.h"
#include "splines/tracing/SplinePathPoints.h"
#include "splines/tracing/SplineSlicedMesh.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
using namespace Engine;
using Tavo::Splines::Core::TavoSplineGeometry;
using Tavo::Splines::Core::TavoSplinePoint;
using Tavo::Splines::Core::TavoSplinePointType;
namespace LW = Tavo::Game::LearnWrite;

constexpr float kStrokeWidth = 0.6f;
constexpr float kTubeHalfWidth = 0.62f;  // world units of the coloured stroke in the picture
// A step of the spline parameter, which runs from 0 to 1 over a stroke, and not a distance: short
// and long strokes get 11 dots each.
constexpr float kDotSpacing = 0.1f;
// Shadows lie lowest, then the track and its dots. The trace is above the dots and so covers them
// as it grows, and the knob stays on top.
constexpr int kTrackOrder = 10, kShadowOrder = 9, kDotOrder = 11, kTraceOrder = 12, kKnobOrder = 14;
const Color kShadow{0.55f, 0.6f, 0.75f, 0.28f};
const Color kTrack{0.45f, 0.5f, 0.7f, 0.45f};
const Color kInk{0.98f, 0.45f, 0.3f, 1};

SpritePtr BrushSprite() {
    constexpr int kSize = 64;
    auto t = Texture::Create(kSize, kSize);
    t->set_filterMode(FilterMode::Bilinear);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // d is the distance to a circle of radius 31, one pixel inside the texture. Alpha is 1
            // from half a pixel inside the circle, 0.5 on it and 0 from half a pixel outside,
            // which smooths the edge.
            float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) - (kSize / 2.0f - 1);
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(a * 255)});
        }
    t->Apply();
    auto s = Sprite::Create(t, 100);
    // Borders of 24 leave a middle of 64 - 48 = 16 pixels to stretch, so the round ends keep their
    // shape on strokes of different lengths.
    s->set_border({24, 24, 24, 24});
    return s;
}

SpritePtr DiscSprite(int size, Color32 inner, Color32 rim) {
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
    return Sprite::Create(t, 100);
}

struct Art {
    SpritePtr brush, dot, knob;
};
const Art& SharedArt() {
    // Made once per process: plain pixels with no tie to an app.
    static const Art art{BrushSprite(), DiscSprite(24, {255, 255, 255, 255}, {150, 160, 190, 255}),
                         DiscSprite(80, {255, 210, 80, 255}, {230, 120, 40, 255})};
    return art;
}

// Handles are offsets from their point, and zero means none was given. A third of the chord makes
// the segment straight and evenly paced: points at x 0 and 3 get offsets 1 and -1. Handles that
// were given are kept. Comparing i + 1 with the size also keeps an empty list from wrapping below
// zero.
void StraightenHandles(std::vector<TavoSplinePoint>& points) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 chord = points[i + 1].position - points[i].position;
        if (points[i].nextDirection.SqrMagnitude() == 0) points[i].nextDirection = chord * (1.0f / 3);
        if (points[i + 1].prevDirection.SqrMagnitude() == 0) points[i + 1].prevDirection = chord * (-1.0f / 3);
    }
}

LW::SplineSlicedMesh* AddStrip(Transform* parent, const char* name, Tavo::Splines::TavoSpline* stroke,
                               Color color, int order) {
    auto* g = GameObject::Create(name, parent);
    g->AddComponent<MeshFilter>();
    g->AddComponent<MeshRenderer>()->set_sortingOrder(order);
    auto* strip = g->AddComponent<LW::SplineSlicedMesh>();
    strip->_spline = stroke;
    strip->_sprite = SharedArt().brush;
    strip->_color = color;
    strip->_width = kStrokeWidth;
    // The brush is 64 pixels at 100 per unit, so 0.64 units across; the scale 0.6 * 100 / 64 =
    // 0.9375 brings it to the stroke width of 0.6.
    strip->_spriteScale = kStrokeWidth * 100 / 64;
    return strip;
}

TavoSplineGeometry Geometry(const std::vector<TavoSplinePoint>& points) {
    TavoSplineGeometry g;
    g.points = points;
    return g;
}

// The picture's centre becomes (50, 50) and its top right corner (100, 0): y is flipped because
// the line art counts downwards.
nlohmann::json Design(Vector3 p) {
    return nlohmann::json::array({50 + p.x * 100 / kPictureSize, 50 - p.y * 100 / kPictureSize});
}
}  // namespace

// Throws invalid_argument for a malformed character, and the JSON library throws its own
// exceptions for wrong value types, so callers catch std::exception. Strokes with fewer than two
// points are kept here, and each consumer deals with them itself.
CharacterSource ReadCharacter(const nlohmann::json& source) {
    CharacterSource c;
    if (!source.is_object()) throw std::invalid_argument("a character is an object");
    c.name = source.value("name", std::string());
    if (c.name.empty()) throw std::invalid_argument("a character needs a name");
    const float scale = source.value("scale", 1.0f);
    if (!source.contains("strokes") || !source["strokes"].is_array())
        throw std::invalid_argument(c.name + ": no strokes");
    for (const auto& stroke : source["strokes"]) {
        std::vector<TavoSplinePoint> points;
        for (const auto& j : stroke) {
            if (!j.is_array() || j.size() != 6) throw std::invalid_argument(c.name + ": a point needs 6 numbers");
            TavoSplinePoint p;
            // The scale applies to the handles as well, or the curves would change shape. With
            // scale 2, the point [1, 2, 0.5, 0, -0.5, 0] gets position (2, 4), next handle (1, 0)
            // and previous handle (-1, 0).
            p.position = {j[0].get<float>() * scale, j[1].get<float>() * scale, 0};
            p.nextDirection = {j[2].get<float>() * scale, j[3].get<float>() * scale, 0};
            p.prevDirection = {j[4].get<float>() * scale, j[5].get<float>() * scale, 0};
            p.widthLeft = p.widthRight = 1;
            p.type = TavoSplinePointType::FreeBezier;
            points.push_back(p);
        }
        StraightenHandles(points);
        c.strokes.push_back(std::move(points));
    }
    return c;
}

std::filesystem::path CharacterFolder() { return Platform::ContentPath() / "applique" / "characters"; }

std::vector<std::string> CharacterNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code a folder that cannot be opened gives an empty range instead of an
    // exception, and the list stays empty.
    for (const auto& e : std::filesystem::directory_iterator(CharacterFolder(), ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json CharacterLineArt(const CharacterSource& character) {
    nlohmann::json shapes = nlohmann::json::array();
    for (const auto& stroke : character.strokes) {
        if (stroke.size() < 2) continue;
        TavoSplineGeometry g = Geometry(stroke);
        const int samples = 24 * int(stroke.size() - 1);
        std::vector<Vector3> left, right;
        for (int i = 0; i <= samples; ++i) {
            auto info = g.GetPointInfo(float(i) / float(samples));
            Vector3 t = info.tangent;
            float len = std::sqrt(t.x * t.x + t.y * t.y);
            // A tangent of no length has no direction to build a normal from. The sample is
            // skipped for both sides, so left and right stay paired.
            if (len <= 1e-5f) continue;
            Vector3 n{-t.y / len * kTubeHalfWidth, t.x / len * kTubeHalfWidth, 0};
            left.push_back(info.position + n);
            right.push_back(info.position - n);
        }
        nlohmann::json polygon = nlohmann::json::array();
        for (const auto& p : left) polygon.push_back(Design(p));
        // The right side is added backwards, so the outline runs along one side and returns on the
        // other instead of jumping across the stroke.
        for (auto it = right.rbegin(); it != right.rend(); ++it) polygon.push_back(Design(*it));
        if (polygon.size() >= 3) shapes.push_back({{"polygon", polygon}});
    }
    for (auto [x, y] : {std::pair{11, 11}, {89, 11}, {11, 89}, {89, 89}}) shapes.push_back({{"circle", {x, y, 6}}});
    return {{"strokeWidth", 0.8}, {"shapes", shapes}};
}

// perStroke must be at least 1, since it is a divisor. Each usable stroke adds perStroke + 1
// points, both ends included, with no mark between strokes: two strokes at 4 give 10 points.
std::vector<Vector3> CharacterPath(const CharacterSource& character, int perStroke) {
    std::vector<Vector3> path;
    for (const auto& stroke : character.strokes) {
        if (stroke.size() < 2) continue;
        TavoSplineGeometry g = Geometry(stroke);
        for (int i = 0; i <= perStroke; ++i) path.push_back(g.GetPointInfo(float(i) / float(perStroke)).position);
    }
    return path;
}

GameObject* BuildWriteTemplate(const CharacterSource& character, Transform* parent) {
    const Art& art = SharedArt();
    auto* root = GameObject::Create("Write" + character.name, parent);
    auto* writer = root->AddComponent<CharacterWriteController>();
    writer->_usingAnimator = false;
    writer->_initialVisible = true;  // the strokes read their places at full size
    writer->_popSound = Resources::Load<Tavo::Audio::AudioConfig>("audio/Tap");
    auto* group = GameObject::Create("Group", root->transform());
    int index = 0;
    for (const auto& points : character.strokes) {
        auto* strokeObject = GameObject::Create("Stroke" + std::to_string(index++), group->transform());
        auto* stroke = strokeObject->AddComponent<Tavo::Splines::TavoSpline>();
        stroke->points = points;
        stroke->detail = 24;
        // The shadow hangs under the character's group and not under the stroke object, whose part
        // starts hidden.
        AddStrip(group->transform(), "Shadow", stroke, kShadow, kShadowOrder);
        auto* part = strokeObject->AddComponent<CharacterPartController>();
        part->_usingAnimator = false;
        part->_initialVisible = false;
        auto* path = GameObject::Create("Path", strokeObject->transform());
        part->_pathTransform = path->transform();
        if (points.size() < 2) continue;  // the controller reports it and leaves it out

        auto* strokeGroup = GameObject::Create("Group", strokeObject->transform());
        AddStrip(strokeGroup->transform(), "Track", stroke, kTrack, kTrackOrder);
        auto* trace = AddStrip(strokeGroup->transform(), "Trace", stroke, kInk, kTraceOrder);
        trace->set_finishAmount(0);
        auto* traceRenderer = trace->GetComponent<MeshRenderer>();
        traceRenderer->set_enabled(false);

        TavoSplineGeometry g = Geometry(points);
        // Five markers at 0, 0.25, 0.5, 0.75 and 1, the same places CharacterPath yields with
        // perStroke 4.
        for (int i = 0; i <= 4; ++i) {
            std::string markerName = "P";
            markerName += std::to_string(i);  // appended: g++ -O2 misreads "P" + to_string as overlapping
            auto* marker = GameObject::Create(markerName, path->transform());
            marker->transform()->set_localPosition(g.GetPointInfo(float(i) / 4).position);
        }
        auto* dots = GameObject::Create("Dots", strokeGroup->transform());
        // Ten additions of 0.1f come out slightly above 1, so the bound has some slack to keep the
        // last dot, and min puts that dot back on the stroke's end.
        for (float u = 0; u <= 1.0001f; u += kDotSpacing) {
            auto* d = GameObject::Create("Dot", dots->transform());
            d->transform()->set_localPosition(g.GetPointInfo(std::min(u, 1.0f)).position);
            auto* r = d->AddComponent<SpriteRenderer>();
            r->set_sprite(art.dot);
            r->set_sortingOrder(kDotOrder);
            d->AddComponent<LW::SplinePathSimplePoint>()->_main = r;
        }
        auto* handle = GameObject::Create("Handle", strokeGroup->transform());
        // The grab radius of 0.55 is larger than the knob, whose 80 pixels at 100 per unit give a
        // radius of 0.4.
        handle->AddComponent<CircleCollider2D>()->set_radius(0.55f);
        handle->AddComponent<LW::DragPointEvents>();
        auto* drag = handle->AddComponent<LW::DragPoint>();
        drag->_spline = stroke;
        handle->AddComponent<LW::DragPointAutoComplete>()->_spline = stroke;
        auto* knob = GameObject::Create("Knob", handle->transform());
        auto* knobRenderer = knob->AddComponent<SpriteRenderer>();
        knobRenderer->set_sprite(art.knob);
        knobRenderer->set_sortingOrder(kKnobOrder);
        auto* shake = handle->AddComponent<LW::DragPointNormal>();
        shake->_spline = stroke;
        shake->_view = knob->transform();
        shake->set_enabled(false);
        auto* link = handle->AddComponent<LW::DragPoint2SplineSlicedMesh>();
        link->_dragPoint = drag;
        link->_splineSlicedMesh = trace;
        link->_renderer = traceRenderer;
        auto* dotHandler = dots->AddComponent<LW::SplinePathPointsHandler>();
        dotHandler->_spline = stroke;
        dotHandler->_dragPoint = drag;
    }
    return root;
}

void RegisterCharacterTemplates() {
    for (const std::string& name : CharacterNames()) {
        // The name is captured by value because the templates outlive the loop. Unreadable JSON
        // and malformed characters both end as one log line and an empty result.
        auto load = [name]() -> std::optional<CharacterSource> {
            try {
                return ReadCharacter(nlohmann::json::parse(Files::ReadAllText(CharacterFolder() / (name + ".json"))));
            } catch (const std::exception& e) {
                Log::Error("[AppliqueCharacters] " + name + ".json: " + e.what());
                return std::nullopt;
            }
        };
        // The address uses the file's stem, while the created object is named from the JSON. A
        // file that fails to load yields null, so whoever instantiates this template must expect
        // it.
        TemplateRegistry::Register("Templates/Applique/Write/" + name, [load](Transform* parent) -> GameObject* {
            auto c = load();
            return c ? BuildWriteTemplate(*c, parent) : nullptr;
        });
        // Unlike the write template, a failed load still returns the root, just without points
        // under it.
        TemplateRegistry::Register("Templates/Applique/Path/" + name, [load, name](Transform* parent) -> GameObject* {
            auto* root = GameObject::Create("Path" + name, parent);
            if (auto c = load())
                for (Vector3 p : CharacterPath(*c, 4))
                    GameObject::Create("P", root->transform())->transform()->set_localPosition(p);
            return root;
        });
    }
}

}  // namespace Pigmo::Minigames::AppliqueColoring
