/*
 * Turns one-finger touches, automatic outlines and whole-group fills into stamps that a camera
 * renders onto one lasting page texture. For a touch, Update finds the point and drives the tool
 * controller, then LateUpdate renders the stamps clipped to the mask; fills and clears render at
 * once instead. Initialize has to come first, since painting calls return silently without it. An
 * automatic drawing holds _autoDrawing for its whole length, which keeps touches out.
 */
#include "animated/paint/PaintControllerAnimated.h"

#include <algorithm>
#include <cmath>

#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/di/DiContainer.h"
#include "engine/image/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AnimatedColoring {

using namespace Engine;
using Tavo::Core::Asyncs::Promise;

namespace {
// A small, quick deflate: the page is mostly flat color.
constexpr int kPngLevel = 3;
}  // namespace

PaintControllerAnimated::~PaintControllerAnimated() = default;

void PaintControllerAnimated::Inject(DiContainer& container) {
    // Audio is optional: the pointer is checked again before each one-shot sound.
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

PaintToolConfig* PaintControllerAnimated::Tool(int slot) const {
    // An index outside the list gives null, so callers test the result instead of the range.
    return slot >= 0 && slot < int(_paintToolConfigs.size()) ? _paintToolConfigs[size_t(slot)].get() : nullptr;
}

PaintToolConfig* PaintControllerAnimated::CurrentTool() const { return Tool(_toolIndex); }

void PaintControllerAnimated::SetToolIndex(int index) {
    // An index out of range is ignored and the current tool stays.
    if (index >= 0 && index < int(_paintToolConfigs.size())) _toolIndex = index;
}

void PaintControllerAnimated::Initialize(Vector2Int pageSize, float toolScale) {
    // Checked before anything changes, so a refused call leaves the painter as it was.
    if (pageSize.x <= 0 || pageSize.y <= 0)
        throw std::invalid_argument("PaintControllerAnimated::Initialize: page size " + std::to_string(pageSize.x) +
                                    "x" + std::to_string(pageSize.y) + " is not positive");
    _toolScale = toolScale;
    _toolIndex = _initialToolIndex;
    if (_paintToolController) _paintToolController->Initialize();
    if (_pencilObject) _pencilObject->SetActive(false);
    if (_eraserObject) _eraserObject->SetActive(false);

    _paintTexture = RenderTexture::Create(pageSize.x, pageSize.y, 32, "PaintTexture");
    // The page starts fully transparent. It has to be filled here because the paint camera never
    // clears it.
    _paintTexture->Fill({255, 255, 255, 0});
    if (_paintCamera) {
        // Orthographic size is half the view height: a draw area 10 units high gives 5.
        _paintCamera->set_orthographicSize(_drawArea.y * 0.5f);
        _paintCamera->set_targetTexture(_paintTexture);
        _paintCamera->set_clearFlags(CameraClearFlags::Nothing);
    }
    if (_paintMeshRenderer) {
        _paintMaterial = _paintMeshRenderer->material();
        _paintMaterial->set_mainTexture(_paintTexture);
        float m = float(std::max(pageSize.x, pageSize.y));
        // Fits the quad to the page's shape with its longer side at _drawArea.y: a 512x1024 page
        // and a height of 10 give 5 by 10 units.
        _paintMeshRenderer->transform()->set_localScale(
            {_drawArea.y * float(pageSize.x) / m, _drawArea.y * float(pageSize.y) / m, 1});
        // The quad would only copy the painting onto itself; it draws in CopyFrom alone.
        _paintMeshRenderer->set_enabled(false);
    }
    // Centered on the painter's own origin, so an area of 10 by 10 runs from -5 to 5 on both axes.
    // Update tests touches against it.
    _paintRect = {-_drawArea.x * 0.5f, -_drawArea.y * 0.5f, _drawArea.x, _drawArea.y};
    _initialized = true;
    UpdateCameraEnabled();
}

// Moves the mask over the current group. _paintSize is a fraction of the area's height on both
// axes: with a height of 10, 0.5 by 0.25 gives 5 by 2.5 units. It has to run before each stroke or
// fill, because Clear leaves the mask open over the whole area.
void PaintControllerAnimated::PlaceMask() {
    if (!_maskObject) return;
    Vector2 c = GroupCentre();
    _maskObject->transform()->set_localPosition({c.x, c.y, 0});
    _maskObject->transform()->set_localScale({_drawArea.y * _paintSize.x, _drawArea.y * _paintSize.y, 1});
}

// The mask's rectangle in page pixels: the render is clipped to it, so stamps paint only inside.
RectInt PaintControllerAnimated::MaskPixels() const {
    if (!_paintTexture) return {};
    const int w = _paintTexture->width(), h = _paintTexture->height();
    if (!_maskObject) return {0, 0, w, h};
    // Page pixels per world unit: 1024 pixels over 10 units give 102.4.
    const float perUnit = float(std::max(w, h)) / _drawArea.y;
    Vector3 c = _maskObject->transform()->localPosition(), s = _maskObject->transform()->localScale();
    // Local zero is the middle of the page. On a 1024 page with 10 units, a mask centered at 2 and
    // 4 wide spans 0 to 4 units, which is pixels 512 to 922 after rounding.
    auto px = [&](float v, int size) { return v * perUnit + float(size) * 0.5f; };
    float x0 = px(c.x - std::fabs(s.x) * 0.5f, w), x1 = px(c.x + std::fabs(s.x) * 0.5f, w);
    float y0 = px(c.y - std::fabs(s.y) * 0.5f, h), y1 = px(c.y + std::fabs(s.y) * 0.5f, h);
    // NaN or infinity cannot be rounded to a pixel, so the result is an empty rectangle, which
    // RenderPaintCamera skips.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
    // Clamping cuts a mask that hangs over the edge, and one wholly off the page ends with zero
    // width or height.
    int ix0 = std::clamp(int(std::lround(x0)), 0, w), ix1 = std::clamp(int(std::lround(x1)), 0, w);
    int iy0 = std::clamp(int(std::lround(y0)), 0, h), iy1 = std::clamp(int(std::lround(y1)), 0, h);
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

void PaintControllerAnimated::RenderPaintCamera() {
    if (!_paintCamera || !_paintTexture) return;
    RectInt clip = MaskPixels();
    if (clip.width <= 0 || clip.height <= 0) return;
    _paintCamera->Render(clip);
}

// The paint camera never renders on its own: this controller renders it, clipped to the mask,
// on the frames stamps can show (a stroke or an automatic drawing).
void PaintControllerAnimated::UpdateCameraEnabled() {
    if (_paintCamera) _paintCamera->set_enabled(false);
}

void PaintControllerAnimated::LateUpdate() {
    // Waits until Update has placed this frame's stamps. On the frame a touch ends _paint is
    // already false, so nothing more is rendered for that stroke.
    if (_initialized && (_paint || _autoDrawing)) RenderPaintCamera();
}

void PaintControllerAnimated::Update() {
    if (!_initialized || _autoDrawing || !CurrentTool()) return;
    PlaceMask();
    const bool was = _paint;
    Input& input = Input::Current();
    // Exactly one finger paints; a second finger ends the stroke just as lifting the first does.
    if (input.touchCount() == 1) {
        Vector2 screen = input.GetTouch(0).position;
        Vector3 world = _mainCamera ? _mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0})
                                    : Vector3{screen.x, screen.y, 0};
        Vector3 local = transform()->localPosition();
        _worldPositionOffsetted = {world.x - local.x, world.y - local.y};
        // Only ever switches painting on. A stroke that leaves the rectangle goes on until the
        // finger lifts, and a finger that slides in from outside starts one on entry.
        if (_paintRect.Contains(_worldPositionOffsetted)) _paint = true;
    } else {
        _paint = false;
    }
    PaintToolConfig* tool = CurrentTool();
    // Comparing with the previous state gives one begin, then continues, then one end. Scale and
    // offset are set before the begin and stay fixed for the whole stroke.
    if (_paint && !was) {
        if (_paintToolController) {
            _paintToolController->SetPaintScale(_paintScale);
            _paintToolController->SetPaintOffset(GroupCentre());
        }
        BeginPaint(tool, _worldPositionOffsetted);
    } else if (!_paint && was) {
        // With no single touch the point was not updated, so this passes the last painted
        // position.
        EndPaint(tool, _worldPositionOffsetted);
    } else if (_paint) {
        ContinuePaint(tool, _worldPositionOffsetted);
    }
    UpdateCameraEnabled();
}

void PaintControllerAnimated::BeginPaint(PaintToolConfig* tool, Vector2 point) {
    PlayToolAudio(tool);
    if (_paintToolController) _paintToolController->BeginPaint(tool, _toolScale, point);
    // Raised after the stamps have begun, so listeners find the stroke already under way.
    OnPaintBegin.Raise();
}

void PaintControllerAnimated::ContinuePaint(PaintToolConfig*, Vector2 point) {
    if (_paintToolController) _paintToolController->Paint(point);
}

void PaintControllerAnimated::EndPaint(PaintToolConfig*, Vector2) {
    StopToolAudio();
    if (_paintToolController) _paintToolController->EndPaint();
    OnPaintEnd.Raise();
}

void PaintControllerAnimated::PlayToolAudio(PaintToolConfig* tool) {
    if (!tool || !tool->_sound) return;
    // A one-shot sound goes through the audio controller and needs no stopping; other sounds use
    // the looping source until the stroke ends.
    if (tool->_once) {
        if (auto* audio = _audioController.get()) audio->Play(tool->_sound);
        return;
    }
    if (_loopingAudioSource) {
        _loopingAudioSource->audioConfig = tool->_sound;
        _loopingAudioSource->Play();
    }
}

void PaintControllerAnimated::StopToolAudio() {
    // Stops the loop only; a one-shot sound is left to play out.
    if (_loopingAudioSource) _loopingAudioSource->Stop();
}

// Fills the group's mask in one call. It talks to the tool controller directly, so it plays no
// sound and raises no paint events.
void PaintControllerAnimated::InstantFill(int colorIndex, bool erase) {
    PaintToolConfig* fill = Tool(kFillTool);
    if (!_initialized || !fill || !_paintToolController) return;
    PlaceMask();
    fill->SetColorIndex(colorIndex);
    fill->_erase = erase;
    _paintToolController->SetPaintScale(_paintScale);
    _paintToolController->SetPaintOffset(GroupCentre());
    _paintToolController->BeginPaint(fill, _toolScale, {0, 0});
    // Has to sit between begin and end: the stamp must reach the page while it is still placed, as
    // LateUpdate does not render for a fill.
    RenderPaintCamera();
    _paintToolController->EndPaint();
}

void PaintControllerAnimated::Clear() {
    PaintToolConfig* fill = Tool(kFillTool);
    if (!_initialized || !fill || !_paintToolController) return;
    // Opens the mask over the whole draw area, so the clear reaches beyond the current group. The
    // next PlaceMask narrows it again.
    if (_maskObject) {
        _maskObject->transform()->set_localPosition({0, 0, 0});
        _maskObject->transform()->set_localScale({_drawArea.x, _drawArea.y, 0});
    }
    fill->SetColorIndex(1);
    _paintToolController->SetPaintScale(1);
    _paintToolController->SetPaintOffset({0, 0});
    // Paints the page over first, then erases it. The flag is left at erase afterwards, which is
    // harmless to InstantFill because it sets its own.
    for (bool erase : {false, true}) {
        fill->_erase = erase;
        _paintToolController->BeginPaint(fill, _toolScale, {0, 0});
        RenderPaintCamera();
        _paintToolController->EndPaint();
    }
}

// Traces a closed outline over several frames and finishes when the picture is back at its start.
// The points are taken by value because the coroutine runs on after the caller's statement ends.
// With no points, no line tool or no Initialize it completes at once.
Promise<> PaintControllerAnimated::DrawLine(std::vector<Vector3> points, int colorIndex, float scale, Vector3 offset,
                                            bool reverse) {
    PaintToolConfig* line = Tool(kLineTool);
    if (!_initialized || !line || !_paintToolController || points.empty()) co_return;
    _autoDrawing = true;
    line->SetColorIndex(colorIndex);
    _paintToolController->SetPaintScale(_paintScale);
    _paintToolController->SetPaintOffset(GroupCentre());
    PlaceMask();

    std::vector<Vector3> path;
    path.reserve(points.size() + 1);
    for (const Vector3& p : points) path.push_back(p * scale + offset);
    // Closes the outline: three corners become a path of four points. A single point becomes two
    // equal ones, so the path always has a segment.
    path.push_back(path.front());
    line->_erase = reverse;
    if (reverse) std::reverse(path.begin(), path.end());

    GameObject* picture = reverse ? _eraserObject : _pencilObject;
    // The picture may be destroyed while the tween runs, so later steps look it up through this
    // reference.
    Ref<GameObject> pictureRef(picture);
    if (picture) {
        picture->transform()->set_position(path.front());
        picture->SetActive(true);
    }
    BeginPaint(line, {path.front().x, path.front().y});
    UpdateCameraEnabled();

    // Straight segments paced by length; every step of the move paints where the picture is.
    std::vector<float> lengths{0};
    // Running totals: corners (0,0), (3,0), (3,4) and back give 0, 3, 7, 12.
    for (size_t i = 1; i < path.size(); ++i) lengths.push_back(lengths.back() + (path[i] - path[i - 1]).Magnitude());
    // Maps progress to a point by distance. In that example 0.5 means a distance of 6, which falls
    // in the segment from 3 to 7, three quarters along, at (3,3).
    auto at = [path, lengths](float t) {
        float target = std::clamp(t, 0.0f, 1.0f) * lengths.back();
        size_t i = 1;
        while (i + 1 < path.size() && lengths[i] < target) ++i;
        float seg = lengths[i] - lengths[i - 1];
        // Repeated points make a segment of zero length; taking its end avoids dividing by zero.
        float f = seg > 0 ? (target - lengths[i - 1]) / seg : 1.0f;
        return path[i - 1] + (path[i] - path[i - 1]) * std::clamp(f, 0.0f, 1.0f);
    };
    // Shared, so the tween's callbacks and the code after the wait use the same values.
    auto progress = std::make_shared<float>(0.0f);
    auto current = std::make_shared<Vector3>(path.front());
    auto tween = Tweens::To([progress] { return *progress; },
                            [this, progress, at, pictureRef, current](float t) {
                                *progress = t;
                                *current = at(t);
                                if (auto* p = pictureRef.get()) p->transform()->set_position(*current);
                                if (_paintToolController) _paintToolController->Paint({current->x, current->y});
                            },
                            1.0f, reverse ? 0.5f : 1.0f);
    // Linear easing keeps the speed even along the path, since progress is already measured by
    // length.
    tween->SetEase(Ease::Linear)->SetTarget(this);
    co_await Tavo::Core::Asyncs::TweenPromiseExtension::ToPromise(tween);

    if (auto* p = pictureRef.get()) p->SetActive(false);
    Vector3 end = _pencilObject ? _pencilObject->transform()->position() : *current;
    EndPaint(line, {end.x, end.y});
    // Touches are let in again only after the stroke has ended.
    _autoDrawing = false;
    UpdateCameraEnabled();
}

// Replaces or overlays the painting with a picture by drawing it on the quad, as the camera does
// not clear. The render has no clip, so the mask does not limit it.
void PaintControllerAnimated::CopyFrom(const TexturePtr& texture) {
    if (!_initialized || !_paintMeshRenderer || !_paintMaterial || !_paintCamera || !texture) return;
    RenderTexture::PushActive(_paintTexture);
    _paintMaterial->set_mainTexture(texture);
    _paintMeshRenderer->set_enabled(true);
    _paintCamera->set_targetTexture(_paintTexture);
    _paintCamera->Render();
    _paintMeshRenderer->set_enabled(false);
    // Puts the page texture back, so the material does not hold on to the given picture.
    _paintMaterial->set_mainTexture(_paintTexture);
    RenderTexture::PopActive();
}

void PaintControllerAnimated::Save(const std::string& filePath) {
    // There is no page before Initialize or after OnDestroy.
    if (!_paintTexture) throw FileError("Save: " + filePath + ": there is no painting");
    RenderTexture::PushActive(_paintTexture);
    Image image;
    try {
        image = _paintTexture->ToImage();
    } catch (...) {
        // The active texture is popped on failure too, so pushes and pops stay paired.
        RenderTexture::PopActive();
        throw;
    }
    RenderTexture::PopActive();
    auto bytes = ImageCodec::EncodePng(image, kPngLevel);
    Files::WriteAllBytes(filePath, bytes);
}

void PaintControllerAnimated::OnDestroy() {
    // The camera lets go of the page before the painter drops its own reference.
    if (_paintCamera) _paintCamera->set_targetTexture(nullptr);
    _paintTexture.reset();
    _initialized = false;
}

}  // namespace Pigmo::Minigames::AnimatedColoring
