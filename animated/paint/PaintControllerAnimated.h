#pragma once
// The painter of animated coloring. It keeps one render texture, "PaintTexture", of exactly the
// size of the character's atlas page, so whatever is painted lands in page space; the character
// and its pieces wear it through the paint-wearing material. A second, off-screen camera (the
// paint camera) looks at the page laid out as a square and draws the stamps into the painting
// without clearing it. The draw steps give it the rectangle of the group being colored: a mask
// keeps the strokes inside it, and the child's touch on the zoomed group maps to the matching
// place of the page. Besides strokes it offers an instant fill of that rectangle, the automatic
// drawing of an outline with a travelling pencil (or eraser, backwards), a full clear, copying a
// picture in, and saving the painting as PNG.
//
// Designer fields are the public `_` members; scene references are non-owning. Tool slots: 0
// brush, 1 glitter, 2 pattern, 3 a further color tool, 4 fill, 5 line. The controller has to
// stand at the world origin (automatic drawing passes world points, strokes points relative to
// the controller). It owns the paint texture and releases it when destroyed.

#include <memory>
#include <string>
#include <vector>

#include "animated/paint/PaintToolController.h"
#include "animated/paint/PaintToolConfig.h"
#include "core/asyncs/Promise.h"
#include "engine/core/Event.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "services/audio/TavoAudioSource.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::AnimatedColoring {

class PaintControllerAnimated : public Engine::Component {
public:
    static constexpr int kFillTool = 4;
    static constexpr int kLineTool = 5;

    Engine::Camera* _mainCamera = nullptr;
    Engine::Camera* _paintCamera = nullptr;
    Engine::Vector2 _drawArea{10, 10};
    Engine::GameObject* _maskObject = nullptr;
    Engine::GameObject* _pencilObject = nullptr;
    Engine::GameObject* _eraserObject = nullptr;
    Engine::MeshRenderer* _paintMeshRenderer = nullptr;
    PaintToolController* _paintToolController = nullptr;
    std::vector<PaintToolConfigPtr> _paintToolConfigs;
    int32_t _initialToolIndex = 0;
    Tavo::Audio::TavoAudioSource* _loopingAudioSource = nullptr;

    Engine::Event<> OnPaintBegin;
    Engine::Event<> OnPaintEnd;

    ~PaintControllerAnimated() override;

    void Initialize(Engine::Vector2Int pageSize, float toolScale);
    void InstantFill(int colorIndex, bool erase);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> DrawLine(std::vector<Engine::Vector3> points, int colorIndex,
                                                         float scale, Engine::Vector3 offset, bool reverse);
    void Clear();
    // Writes the painting as PNG, replacing the file atomically; throws Engine::FileError.
    void Save(const std::string& filePath);
    void CopyFrom(const Engine::TexturePtr& texture);

    void BeginPaint(PaintToolConfig* tool, Engine::Vector2 point);
    void ContinuePaint(PaintToolConfig* tool, Engine::Vector2 point);
    void EndPaint(PaintToolConfig* tool, Engine::Vector2 point);
    void PlayToolAudio(PaintToolConfig* tool);
    void StopToolAudio();

    Engine::Vector2 DrawArea() const { return _drawArea; }
    bool Paint() const { return _paint; }
    bool AutoDrawing() const { return _autoDrawing; }
    bool Initialized() const { return _initialized; }
    const Engine::RenderTexturePtr& PaintTexture() const { return _paintTexture; }
    float PaintScale() const { return _paintScale; }
    void SetPaintScale(float s) { _paintScale = s; }
    Engine::Vector2 PaintOffset() const { return _paintOffset; }
    void SetPaintOffset(Engine::Vector2 o) { _paintOffset = o; }
    Engine::Vector2 PaintSize() const { return _paintSize; }
    void SetPaintSize(Engine::Vector2 s) { _paintSize = s; }
    int ToolIndex() const { return _toolIndex; }
    void SetToolIndex(int index);
    const std::vector<PaintToolConfigPtr>& PaintToolConfigs() const { return _paintToolConfigs; }
    const std::vector<PaintToolConfigPtr>& ToolOptions() const { return _paintToolConfigs; }
    PaintToolConfig* CurrentPaintTool() const { return CurrentTool(); }
    PaintToolConfig* CurrentTool() const;
    // The current group's rectangle centre in the paint view.
    Engine::Vector2 GroupCentre() const { return (_paintOffset - Engine::Vector2{0.5f, 0.5f}) * _drawArea.y; }

    void Inject(Engine::DiContainer& container) override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // The mask's rectangle in page pixels, which bounds every stamp drawn into the painting.
    Engine::RectInt MaskPixels() const;

private:
    PaintToolConfig* Tool(int slot) const;
    void PlaceMask();
    void RenderPaintCamera();
    void UpdateCameraEnabled();

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    bool _initialized = false;
    bool _autoDrawing = false;
    bool _paint = false;
    int _toolIndex = 0;
    Engine::Rect _paintRect;
    Engine::MaterialPtr _paintMaterial;
    Engine::RenderTexturePtr _paintTexture;
    Engine::Vector2 _worldPositionOffsetted{0, 0};
    float _toolScale = 1;
    float _paintScale = 1;
    Engine::Vector2 _paintOffset{0, 0};
    Engine::Vector2 _paintSize{0, 0};
};

}  // namespace Pigmo::Minigames::AnimatedColoring
