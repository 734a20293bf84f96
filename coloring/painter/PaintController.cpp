/*
 * Turns a single touch into strokes on a ring of canvases and moves those canvases to and from PNG
 * files. Initialize comes first because it creates the ring and the load material; Load then
 * builds the outline and region map and blanks the canvases, and LoadOuter can draw a saved
 * picture over them. Strokes are accepted only while Run waits for FinishRun. In a frame, Update
 * settles the stroke and the autosave countdown, and LateUpdate turns the placed stamps into dirty
 * rectangles and screen damage. Clearing, loading and scaled captures all borrow the one paint
 * camera and the clear quad, so each must hand them back.
 */
#include "coloring/painter/PaintController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "coloring/painter/PaintShaders.h"
#include "coloring/painter/PictureCodec.h"
#include "core/asyncs/Timeline.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/Rendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "shell/saves/PictureSaves.h"

namespace Pigmo::Minigames::Coloring {

using namespace Engine;
namespace Asyncs = Tavo::Core::Asyncs;

namespace {

const int kClipPos = PropertyId("_ClipPos");
const int kRegionMapProp = PropertyId("_RegionMap");
const char* const kSender = "[PaintController] ";

// The quads are optional scene references, so the null check sits here instead of at each call.
void SetShown(MeshRenderer* r, bool shown) {
    if (r) r->set_enabled(shown);
}

// The clear pass runs in the paint camera's renders while this lives.
class ClearPassScope {
public:
    // The pre-render event is common to all cameras, so the handler compares addresses and queues
    // the pass for this camera alone. A null camera matches none, and the scope then does nothing.
    // The handler holds its own reference to the pass, which keeps it alive while subscribed.
    ClearPassScope(Camera* camera, std::shared_ptr<ClearRenderPass> pass) : _camera(camera) {
        _connection = Camera::onPreRender().Subscribe([camera, pass](Camera& c) {
            if (&c == camera) c.EnqueuePass(pass);
        });
    }
    ~ClearPassScope() { Camera::onPreRender().Unsubscribe(_connection); }
    // A copy would unsubscribe the same connection a second time.
    ClearPassScope(const ClearPassScope&) = delete;
    ClearPassScope& operator=(const ClearPassScope&) = delete;

private:
    Camera* _camera;
    EventConnection _connection;
};

// Restores the active render target when it goes.
struct ActiveTargetScope {
    // Captured at construction, so the scope must be opened before anything changes the active
    // target.
    RenderTexturePtr saved = RenderTexture::active();
    ~ActiveTargetScope() { RenderTexture::set_active(saved); }
};

}  // namespace

PaintController::~PaintController() = default;

// ---- set-up

void PaintController::Initialize(std::shared_ptr<ColoringLevelConfig> level) {
    // Comes before set_shader below, which picks its shader by name.
    RegisterPaintShaders();
    _level = std::move(level);
    _clearRenderPass = std::make_shared<ClearRenderPass>();
    if (_toolController) _toolController->Initialize();
    // The ring holds this many canvases plus the live one, so a negative value becomes 0: one
    // canvas and no undo.
    if (_maxUndoCount < 0) _maxUndoCount = 0;

    if (_paintCamera) {
        // Its strokes reach the screen through the canvas rectangles this controller reports.
        _paintCamera->set_reportsScreenDamage(true);
        // The orthographic size is half the view's height. A 16 by 12 paint area gives size 6 and
        // aspect 1.33, so the camera sees exactly that area.
        _paintCamera->set_orthographicSize(_paintSize.y / 2);
        _paintCamera->set_aspect(_paintSize.x / _paintSize.y);
    }
    if (_maskMeshRenderer) _maskMaterial = _maskMeshRenderer->material();
    if (_clearMeshRenderer) _clearMaterial = _clearMeshRenderer->material();
    if (_outlineMeshRenderer) _outlineMaterial = _outlineMeshRenderer->material();
    // The display blends the canvas over the paper; a load must replace pixels, so it keeps the
    // draw material's properties with the load kernel.
    _loadMaterial = std::make_shared<Material>(_drawMeshRenderer ? *_drawMeshRenderer->sharedMaterial()
                                                                 : *Material::DefaultSprite());
    _loadMaterial->set_shader("Paint/Load");
    SetShown(_clearMeshRenderer, false);

    const int w = std::clamp(_textureSize.x, 1, 8192), h = std::clamp(_textureSize.y, 1, 8192);
    _renderTextures.Create(_maxUndoCount + 1, w, h);

    if (_drawMeshRenderer) {
        // The quad gets a copy of its own, because AimAtLive keeps changing the texture and the
        // material it came from must not follow.
        _drawMaterial = std::make_shared<Material>(*_drawMeshRenderer->sharedMaterial());
        _drawMeshRenderer->set_sharedMaterial(_drawMaterial);
        SetShown(_drawMeshRenderer, true);
    }
    AimAtLive();
    // The quads are one unit wide, as the u - 0.5 corners in ReportScreenDamage also assume, so
    // the scale is simply the paint area's size.
    for (MeshRenderer* q : {_maskMeshRenderer, _clearMeshRenderer, _outlineMeshRenderer, _outputMeshRenderer,
                            _drawMeshRenderer})
        if (q) q->transform()->set_localScale({_paintSize.x, _paintSize.y, 0});
    _initialized = true;
}

// The folder plays no part in the result; saved pictures come in through LoadOuter. When the level
// has no fill map, LoadInner throws before any canvas is touched.
void PaintController::Load(std::string folder) {
    LoadInner(folder);
    Clear(true);
}

void PaintController::LoadInner(const std::string&) {
    if (!_level || !_level->GetTextureRLEAsset())
        throw std::invalid_argument("PaintController.Load: the level has no fill map");
    auto [outline, colorMap] = _level->GetTextureRLEAsset()->CreateColoringTextures();
    _outlineTexture = outline;
    _colorMapTexture = colorMap;
    // Built at the live canvas's size, so the ring must exist by now. The colour map is kept as
    // well, because GetMaskValue samples it directly.
    _regionMap =
        RegionMap::FromColorMap(*colorMap, _renderTextures.Live()->width(), _renderTextures.Live()->height());
    if (_maskMaterial) {
        _maskMaterial->set_mainTexture(_colorMapTexture);
        _maskMaterial->SetTexture(kRegionMapProp, _regionMap);
    }
    if (_outlineMaterial) _outlineMaterial->set_mainTexture(_outlineTexture);
}

const std::string& PaintController::AssetName() const {
    // The result is a reference, so the case without a level needs a string that outlives the
    // call.
    static const std::string none;
    return _level && _level->GetTextureRLEAsset() ? _level->GetTextureRLEAsset()->name() : none;
}

void PaintController::Inject(DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void PaintController::OnDestroy() {
    if (_runPromise && !_runPromise.IsCompleted()) _runPromise.Terminate();
    _renderTextures.Release();
}

// ---- the ring

void PaintController::AimAtLive() {
    // After a rotation, entry 0 is a different texture while the camera, output quad and draw
    // material still hold the old one. Whatever rotates the ring must therefore call this
    // afterwards.
    if (_renderTextures.Empty()) return;
    // Aiming marks the screen changed: only when the target really changes.
    const RenderTexturePtr& live = _renderTextures.Live();
    if (_paintCamera && _paintCamera->targetTexture() != live) _paintCamera->set_targetTexture(live);
    if (_outputMeshRenderer && _outputMeshRenderer->material()->mainTexture() != live)
        _outputMeshRenderer->material()->set_mainTexture(live);
    if (_drawMaterial && _drawMaterial->mainTexture() != live) _drawMaterial->set_mainTexture(live);
}

// A render that fills the canvas has no stamp boxes to mark, so the whole canvas is marked dirty.
// Without a paint camera nothing is drawn and nothing is marked.
void PaintController::RenderInto(int i) {
    if (!_paintCamera) return;
    _paintCamera->set_targetTexture(_renderTextures.At(i));
    _paintCamera->Render();
    AimAtLive();
    _renderTextures.MarkAllDirty();
}

// With `all` false the old picture is first kept as an undo step. With `all` true the blank canvas
// is copied over every entry, so no earlier picture is left to return to.
void PaintController::Clear(bool all) {
    if (_renderTextures.Empty()) return;
    ActiveTargetScope active;
    ClearPassScope pass(_paintCamera, _clearRenderPass);
    if (!all) {
        TakeSnapshot();
        _renderTextures.KeepLiveBeforeOverwrite();
    }
    if (_clearMeshRenderer) _clearMeshRenderer->set_sharedMaterial(_clearMaterial);
    SetShown(_clearMeshRenderer, true);
    RenderInto(0);
    // The live canvas may be declared uniform only if the clear was really drawn, which takes both
    // the camera and the quad. The colour is white with zero alpha, and memcpy keeps its bytes in
    // R, G, B, A order in memory whatever the machine's endianness.
    if (_paintCamera && _clearMeshRenderer) {
        const uint8_t blank[4] = {255, 255, 255, 0};
        uint32_t colour;
        std::memcpy(&colour, blank, 4);
        _renderTextures.MarkLiveUniform(colour);
    }
    if (all) _renderTextures.CopyLiveToAll();
    SetShown(_clearMeshRenderer, false);
    ScheduleAutosave();
}

void PaintController::TakeSnapshot() {
    // A single canvas has nowhere to keep an older picture. Otherwise the count stops at the
    // ring's size less one: with four canvases it goes 1, 2, 3 and stays at 3 however many strokes
    // follow.
    if (_renderTextures.Size() < 2) return;
    ActiveTargetScope active;
    RenderTexture::set_active(_renderTextures.Live());
    _renderTextures.RotateForSnapshot();
    AimAtLive();
    _undoCount = std::min(_undoCount + 1, _renderTextures.Size() - 1);
}

void PaintController::Undo() {
    // With no step left this returns without scheduling a save. Otherwise the ring turns back
    // first and AimAtLive follows, so that the next stroke and the display use the restored
    // canvas.
    if (_undoCount <= 0) return;
    _renderTextures.RotateForUndo();
    AimAtLive();
    --_undoCount;
    ScheduleAutosave();
}

// ---- properties

void PaintController::SetToolIndex(int index) {
    // Choosing the current tool again raises no event. An index outside the list is stored as it
    // is; CurrentTool then returns null and FrameStep ignores touches.
    if (index == _toolIndex) return;
    _toolIndex = index;
    OnToolChange.Raise(index);
}

ToolOptions* PaintController::CurrentTool() {
    if (_toolIndex < 0 || size_t(_toolIndex) >= _toolOptions.size()) return nullptr;
    // Points into _toolOptions, so it must not be kept across a change to that list.
    return &_toolOptions[size_t(_toolIndex)];
}

int PaintController::ColorIndex() {
    ToolOptions* tool = CurrentTool();
    return tool ? tool->_colorIndex : 0;
}

// The colour belongs to the current tool, so switching tools brings back each one's own. The event
// is raised even if the colour is unchanged or there is no current tool.
void PaintController::SetColorIndex(int index) {
    if (ToolOptions* tool = CurrentTool()) tool->_colorIndex = index;
    OnColorChange.Raise(index);
}

// The origin is the centre of the paint area. For 16 by 12, (0, 0) gives (0.5, 0.5) and (-8, 6)
// gives (0, 1); points outside the area give values outside 0 to 1.
Vector2 PaintController::GetUVPos(Vector2 p) const {
    return {(p.x + _paintSize.x / 2) / _paintSize.x, (p.y + _paintSize.y / 2) / _paintSize.y};
}

int PaintController::GetMaskValue(Vector2 uv) const {
    return _colorMapTexture ? RegionMap::MaskValue(*_colorMapTexture, uv) : 0;
}

// ---- the painting phase

Asyncs::Promise<> PaintController::Run() {
    // This flag opens FrameStep and ScheduleAutosave. It drops before the closing delay, so no
    // stroke can begin then, but a countdown already started goes on and can still save.
    _running = true;
    _gameFinishSource = Asyncs::PromiseCompletionSource<>::Create();
    co_await _gameFinishSource.promise();
    _gameFinishSource = {};
    _running = false;
    co_await Asyncs::Timeline::Delay(0.25f);
}

void PaintController::FinishRun() {
    Asyncs::PromiseCompletionSource<>::SafeCompleteAndNull(_gameFinishSource);
}

void PaintController::Update() {
    // Runs first so that AutosaveStep sees this frame's _paint and does not save in the frame
    // where a stroke begins.
    FrameStep();
    AutosaveStep();
}

void PaintController::FrameStep() {
    if (!_initialized || !_running || !_toolController || _toolIndex < 0 ||
        size_t(_toolIndex) >= _toolOptions.size())
        return;
    // Last frame's state against this frame's decides what happens below: newly set begins a
    // stroke, newly cleared ends it, set in both continues it.
    bool wasPaint = _paint;
    // The active rectangle is stored by its centre, while Contains needs a corner: {0, 0, 16, 12}
    // becomes {-8, -6, 16, 12}.
    const Rect active{_activePaintRect.x - _activePaintRect.width / 2,
                      _activePaintRect.y - _activePaintRect.height / 2, _activePaintRect.width,
                      _activePaintRect.height};

    Input& input = Input::Current();
    Vector2 screen{0, 0};
    // Exactly one finger paints. A second finger clears _paint just as lifting does, and so ends
    // the stroke.
    if (input.touchCount() == 1) {
        Touch touch = input.GetTouch(0);
        screen = touch.position;
        // A finger put down in the frame after another was lifted is a new stroke, not a jump.
        if (touch.phase == TouchPhase::Began && wasPaint && !_toolController->AnimationRunning()) {
            EndPaint(_toolOptions[size_t(_toolIndex)], _worldPositionOffsetted, _worldPosition);
            _paint = wasPaint = false;
        }
        Vector3 world =
            _camera ? _camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
        _worldPosition = {world.x, world.y};
        // Strokes are measured from this object's position, while particles are placed in the
        // world, so both points are kept.
        Vector3 local = transform()->localPosition();
        _worldPositionOffsetted = {_worldPosition.x - local.x, _worldPosition.y - local.y};
        // Leaving the rectangle does not clear _paint, so a stroke dragged past the edge goes on
        // until the finger lifts.
        if (active.Contains(_worldPositionOffsetted)) _paint = true;
    } else {
        _paint = false;
    }

    ToolOptions& tool = _toolOptions[size_t(_toolIndex)];
    bool paused = false;
    // A running tool animation is stepped every frame whether or not a finger is down, and the
    // stroke ends in the frame where Paint finishes it.
    if (_toolController->AnimationRunning()) {
        ContinuePaint(tool, _worldPositionOffsetted, _worldPosition);
        if (!_toolController->AnimationRunning()) {
            EndPaint(tool, _worldPositionOffsetted, _worldPosition);
            _paint = false;
        }
    } else {
        bool overUI = false;
        if (_paint)
            if (UI::EventSystem* events = UI::EventSystem::Current())
                for (const auto& hit : events->RaycastAll(screen))
                    if (hit.isUI) {
                        overUI = true;
                        break;
                    }
        if (overUI) {
            // A press on a control never starts a stroke; a stroke dragged over one waits there.
            if (!wasPaint) _paint = false;
            paused = wasPaint;
        } else if (_paint && !wasPaint) {
            Vector2 uv = GetUVPos(_worldPositionOffsetted);
            int mask = GetMaskValue(uv);
            // The stroke is clipped to the region under its first point, so this is set once at
            // the start and not while dragging. The 0 to 255 mask value is scaled to 0 to 1, for
            // example 51 to 0.2.
            if (_maskMaterial) _maskMaterial->SetFloat(kClipPos, float(mask) / 255.0f);
            bool admitted = true;
            if (!OnCheckMaskIndex.Empty()) OnCheckMaskIndex.Raise(mask, admitted);
            if (!admitted) {
                // Cleared so that no EndPaint follows a stroke that never began. A finger that
                // stays down is asked about again next frame, and may start once it slides into an
                // admitted region.
                _paint = false;
            } else {
                tool._paperTexture = tool._usePaper ? _paperTexture : nullptr;
                // Scales by the shorter side: 16 by 12 gives (1.33, 1).
                float m = std::min(_paintSize.x, _paintSize.y);
                tool._compensationScale = {_paintSize.x / m, _paintSize.y / m};
                BeginPaint(tool, _worldPositionOffsetted, _worldPosition);
            }
        } else if (!_paint && wasPaint) {
            EndPaint(tool, _worldPositionOffsetted, _worldPosition);
        } else if (_paint) {
            ContinuePaint(tool, _worldPositionOffsetted, _worldPosition);
        }
    }
    // A paused stroke draws nothing: its stamps would be drawn again where they stand.
    if (_paintCamera) _paintCamera->set_enabled(!paused && _toolController->Rendering());
}

void PaintController::LateUpdate() {
    if (_renderTextures.Empty()) return;
    // Must come before TakeDirty, or this frame's stamps would reach the screen a frame late.
    MarkStampsDirty();
    ReportScreenDamage(_renderTextures.TakeDirty());
}

void PaintController::ReportScreenDamage(const RectInt& dirty) {
    // The canvas quad shows the live canvas over the paint area: the canvas rectangle, a texel
    // wider for the display's filtering, through the quad on the main camera's screen.
    MeshRenderer* display = _drawMeshRenderer ? _drawMeshRenderer : _outputMeshRenderer;
    Rendering* rendering = Rendering::Current();
    if (dirty.empty() || !display || !_camera || _camera->targetTexture() || !rendering) return;
    const float w = float(_renderTextures.Live()->width()), h = float(_renderTextures.Live()->height());
    Matrix4x4 toWorld = display->transform()->localToWorldMatrix();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Bit 0 of the corner picks left or right and bit 1 bottom or top. All four are projected
    // because a turned quad may have its extremes at any of them.
    for (int corner = 0; corner < 4; ++corner) {
        float u = float(corner & 1 ? dirty.xMax() + 1 : dirty.x - 1) / w;
        float v = float(corner & 2 ? dirty.yMax() + 1 : dirty.y - 1) / h;
        Vector3 s = _camera->WorldToScreenPoint(toWorld.MultiplyPoint3x4({u - 0.5f, v - 0.5f, 0}));
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return;
    // Converting a float beyond the range of int is undefined, so the values are clamped first.
    // The box then grows a pixel on each side: 10.3 to 20.2 becomes 9 to 22.
    const float big = 1 << 20;
    int ix0 = int(std::clamp(std::floor(x0), -big, big)) - 1,
        iy0 = int(std::clamp(std::floor(y0), -big, big)) - 1;
    int ix1 = int(std::clamp(std::ceil(x1), -big, big)) + 1,
        iy1 = int(std::clamp(std::ceil(y1), -big, big)) + 1;
    rendering->AddDamage({ix0, iy0, ix1 - ix0, iy1 - iy0});
}

void PaintController::MarkStampsDirty() {
    // The stamps are in place: what the paint camera draws this frame is their boxes.
    if (!_paintCamera || !_paintCamera->isActiveAndEnabled() || !_toolController) return;
    Matrix4x4 toPixel = _paintCamera->worldToPixelMatrix();
    const int w = _renderTextures.Live()->width(), h = _renderTextures.Live()->height();
    for (SpriteRenderer* stamp : _toolController->_spriteRenderers) {
        if (!stamp || !stamp->isActiveAndEnabled()) continue;
        Bounds b = stamp->bounds();
        // The projection may flip an axis, so the two opposite corners are sorted before use.
        Vector3 p0 = toPixel.MultiplyPoint3x4(b.min()), p1 = toPixel.MultiplyPoint3x4(b.max());
        float fx0 = std::min(p0.x, p1.x), fx1 = std::max(p0.x, p1.x), fy0 = std::min(p0.y, p1.y),
              fy1 = std::max(p0.y, p1.y);
        if (!(std::isfinite(fx0) && std::isfinite(fx1) && std::isfinite(fy0) && std::isfinite(fy1))) continue;
        // Rounded outwards and cut to the canvas: a stamp from -3.2 to 5.5 marks 0 to 6, and one
        // wholly outside gives an empty rectangle.
        int x0 = int(std::clamp(std::floor(fx0), 0.0f, float(w))),
            x1 = int(std::clamp(std::ceil(fx1), 0.0f, float(w)));
        int y0 = int(std::clamp(std::floor(fy0), 0.0f, float(h))),
            y1 = int(std::clamp(std::ceil(fy1), 0.0f, float(h)));
        _renderTextures.MarkDirty({x0, y0, x1 - x0, y1 - y0});
    }
}

void PaintController::BeginPaint(ToolOptions& tool, Vector2 paintPoint, Vector2 worldPoint) {
    OnPaintBegin.Raise();
    // Must precede the tool's first stamp, so that Undo returns to the picture as it was before
    // this stroke.
    TakeSnapshot();
    _toolController->BeginPaint(&tool, paintPoint);
    if (ParticleSystem* ps = tool._particleSystem.get()) {
        if (tool._colorParticles) ps->startColor = tool.Color();
        // A one-shot effect is placed only while inactive, so one still showing does not jump to
        // the new point. Other effects move to the finger and play until EndPaint stops them.
        if (tool._once) {
            if (!ps->gameObject()->activeSelf())
                ps->transform()->set_position({worldPoint.x, worldPoint.y, 0});
            ps->gameObject()->SetActive(true);
        } else {
            ps->transform()->set_position({worldPoint.x, worldPoint.y, 0});
            ps->Play();
        }
    }
    if (tool._soundAudioConfig) {
        if (tool._once) {
            if (auto* audio = _audioController.get()) audio->Play(tool._soundAudioConfig);
        } else if (_loopingAudioSource) {
            _loopingAudioSource->audioConfig = tool._soundAudioConfig;
            _loopingAudioSource->Play();
        }
    }
}

void PaintController::ContinuePaint(ToolOptions& tool, Vector2 paintPoint, Vector2 worldPoint) {
    _toolController->Paint(paintPoint, Time::deltaTime());
    // A one-shot effect stays where it started; the others follow the finger.
    if (ParticleSystem* ps = tool._particleSystem.get(); ps && !tool._once)
        ps->transform()->set_position({worldPoint.x, worldPoint.y, 0});
}

void PaintController::EndPaint(ToolOptions& tool, Vector2, Vector2 worldPoint) {
    OnPaintEnd.Raise();
    _toolController->EndPaint();
    if (ParticleSystem* ps = tool._particleSystem.get()) {
        if (tool._colorParticles) ps->startColor = tool.Color();
        if (!tool._once) {
            ps->transform()->set_position({worldPoint.x, worldPoint.y, 0});
            ps->Stop();
        }
    }
    // Stopped whatever the tool, so the looping sound does not outlast the stroke.
    if (_loopingAudioSource) _loopingAudioSource->Stop();
    ScheduleAutosave();
}

// ---- picture files

std::string PaintController::PicturePath(const std::string& folder, const std::string& assetName) {
    // Folder "saves" and asset "Cat" give "saves/Cat.png".
    return folder + "/" + assetName + ".png";
}
std::string PaintController::PreviewPath(const std::string& folder, const std::string& assetName) {
    return folder + "/" + assetName + "_Preview.png";
}

TexturePtr PaintController::CopyRenderTextureToTexture2D(const RenderTexturePtr& source, Vector2 worldSize,
                                                         Vector2Int pixelSize, bool outline) {
    const int w = std::clamp(pixelSize.x, 1, 8192), h = std::clamp(pixelSize.y, 1, 8192);
    // The whole canvas at its own size is the canvas itself: read back, not drawn again (every
    // background save takes one).
    if (!outline && source && w == source->width() && h == source->height() && worldSize == _paintSize) {
        auto copy = Texture::Create(w, h, TextureFormat::RGBA32, "Capture");
        RenderTexture::PushActive(source);
        copy->ReadPixels({0, 0, w, h}, 0, 0);
        RenderTexture::PopActive();
        copy->Apply();
        return copy;
    }
    auto temp = RenderTexture::Create(w, h, 32, "Capture");
    auto image = Texture::Create(w, h, TextureFormat::RGBA32, "Capture");
    // Without a camera there is nothing to draw with, and the new image is returned as created.
    if (!_paintCamera) return image;
    // The camera's view and target are borrowed for one render and put back below; otherwise the
    // next stroke would be drawn at the wrong scale or into the temporary target.
    const float size = _paintCamera->orthographicSize(), aspect = _paintCamera->aspect();
    RenderTexturePtr target = _paintCamera->targetTexture();
    _paintCamera->set_orthographicSize(worldSize.y / 2);
    _paintCamera->set_aspect(worldSize.x / worldSize.y);
    _paintCamera->set_targetTexture(temp);
    MaterialPtr clearQuadMaterial = _clearMeshRenderer ? _clearMeshRenderer->sharedMaterial() : nullptr;
    {
        ClearPassScope pass(_paintCamera, _clearRenderPass);
        _loadMaterial->set_mainTexture(source);
        if (_clearMeshRenderer) _clearMeshRenderer->set_sharedMaterial(_loadMaterial);
        SetShown(_clearMeshRenderer, true);
        if (outline && _offscreenTransform)
            for (Transform* t : _additionalToTextureRenderers)
                if (t) t->set_position(_offscreenTransform->position());
        _paintCamera->Render();
        // Drops the reference, so the load material does not hold on to the source after the draw.
        _loadMaterial->set_mainTexture(nullptr);
    }
    // The extra objects go to this controller's own position, not to a remembered one, so that is
    // where they must normally stand.
    if (outline)
        for (Transform* t : _additionalToTextureRenderers)
            if (t) t->set_position(transform()->position());
    SetShown(_clearMeshRenderer, false);
    if (_clearMeshRenderer) _clearMeshRenderer->set_sharedMaterial(clearQuadMaterial);
    _paintCamera->set_targetTexture(target);
    _paintCamera->set_orthographicSize(size);
    _paintCamera->set_aspect(aspect);
    // ReadPixels reads the active target, so the temporary one is pushed just around the call.
    RenderTexture::PushActive(temp);
    image->ReadPixels({0, 0, w, h}, 0, 0);
    RenderTexture::PopActive();
    image->Apply();
    return image;
}

Asyncs::Promise<> PaintController::Save(std::string folder) {
    // Everything the writes need is taken now: the controller may be gone before they end. A write
    // that fails keeps the picture in memory and logs why; the promise still completes, so a
    // level's finish never waits on a disk.
    const std::string name = AssetName();
    const std::string picturePath = PicturePath(folder, name), previewPath = PreviewPath(folder, name);
    Image picture, preview;
    try {
        picture = CopyRenderTextureToTexture2D(LiveCanvas(), _paintSize, _storeTextureSize, false)->ToImage();
        preview =
            CopyRenderTextureToTexture2D(LiveCanvas(), _previewSize, _previewTextureSize, true)->ToImage();
    } catch (const std::exception& e) {
        Log::Error(std::string(kSender) + name + ": the picture cannot be captured: " + e.what());
        co_return;
    }
    // Captures nothing, so it can still run after the controller is gone. The count passed stays
    // between 1 and 8: an unknown core count, reported as 0, becomes 1, and 16 becomes 8.
    auto encode = [](const Image& image) {
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        return PictureCodec::EncodePng(image, int(std::min(8u, cores)));
    };
    auto& saves = Controllers::Saves::PictureSaves::Current();
    // Both writes are started before either is awaited, so the preview need not wait for the
    // picture.
    auto pictureSaved = saves.Save(picturePath, std::move(picture), encode);
    auto previewSaved = saves.Save(previewPath, std::move(preview), encode);
    co_await pictureSaved;
    co_await previewSaved;
}

void PaintController::ScheduleAutosave() {
    // Each call restarts the countdown, so changes less than 0.25 seconds apart share one save.
    // Outside Run, or before LoadOuter has set a folder, nothing is scheduled; the clear made
    // while loading a level thus writes no file.
    if (_running && !_saveFolder.empty()) _autosaveIn = kAutosaveDelay;
}

void PaintController::AutosaveStep() {
    // A countdown that falls below zero during a stroke lapses here on the next frame, and
    // EndPaint starts a new one.
    if (_autosaveIn < 0) return;
    _autosaveIn -= Time::deltaTime();
    // Never in the middle of a stroke: what is saved is always the picture between two strokes.
    if (_autosaveIn > 0 || _paint || (_toolController && _toolController->AnimationRunning())) return;
    _autosaveIn = -1;
    _autosave = Save(_saveFolder);
}

void PaintController::LoadOuter(const std::string& folder) {
    const std::string name = AssetName();
    const std::string path = PicturePath(folder, name);
    // Set before looking for a picture, so a level that opens blank is also autosaved here.
    _saveFolder = folder;
    TexturePtr picture;
    // A painting whose save failed is still in memory, newer than the file.
    if (auto unsaved = Controllers::Saves::PictureSaves::Current().Unsaved(path))
        picture = Texture::FromImage(*unsaved, name);
    else if (Files::Exists(path)) {
        try {
            // A picture this game wrote is the stored canvas's size; a bigger one is not ours and
            // is refused before it is read or decoded.
            const Texture& live = *LiveCanvas();
            // The limit counts pixels, the larger of the live and stored canvas. At 1024 by 768
            // that is 786432, which allows a file of 3936256 bytes. The sizes are raised to 1
            // before the cast because a negative one would become huge.
            size_t limit =
                std::max(size_t(live.width()) * size_t(live.height()),
                         size_t(std::max(_storeTextureSize.x, 1)) * size_t(std::max(_storeTextureSize.y, 1)));
            picture =
                PictureCodec::DecodePng(Files::ReadAllBytes(path, uint64_t(limit) * 5 + 4096), limit, name);
        } catch (const std::exception& e) {
            // Moved aside, once: the level opens blank and the next open finds no damaged file.
            std::string aside = folder + "/" + name + ".unreadable.png";
            // The error_code forms do not throw, so a failed move is only logged and the level
            // still opens. Names already taken are passed over: "Cat.unreadable.png", then
            // "Cat.unreadable-2.png", up to 99.
            std::error_code ec;
            for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n)
                aside = folder + "/" + name + ".unreadable-" + std::to_string(n) + ".png";
            std::filesystem::rename(path, aside, ec);
            Log::Error(
                std::string(kSender) + name + ": the saved picture cannot be read (" + e.what() +
                "); starting blank, " +
                (ec ? "and it could not be moved aside: " + ec.message() : "the file is kept as " + aside));
            picture = nullptr;
        }
    }
    // Reached with no file or with one that could not be read; both open a blank canvas.
    if (!picture) {
        Clear(true);
        return;
    }
    ActiveTargetScope active;
    _loadMaterial->set_mainTexture(picture);
    if (_clearMeshRenderer) _clearMeshRenderer->set_sharedMaterial(_loadMaterial);
    SetShown(_clearMeshRenderer, true);
    RenderInto(0);
    // Every entry gets the loaded picture, so no undo step can show what the canvases held before.
    _renderTextures.CopyLiveToAll();
    _loadMaterial->set_mainTexture(nullptr);
    if (_clearMeshRenderer) _clearMeshRenderer->set_sharedMaterial(_clearMaterial);
    SetShown(_clearMeshRenderer, false);
}

}  // namespace Pigmo::Minigames::Coloring
