#pragma once
// The painter the coloring minigames share. It builds the outline and the region map of the
// level's fill map, keeps the painting in a ring of canvases that gives a few steps of undo,
// reads the touch every frame, starts a stroke only inside the active rectangle and away from
// on-screen controls, clips each stroke to the region where it started and drives the tool
// controller, whose stamps the paint camera draws into the live canvas on the frames they
// change. It saves the painting and its preview as PNG files and draws a saved painting back.
// Once a saved painting was loaded from a folder, the painting is also saved there in the
// background a moment after each stroke, undo or clear (between strokes, never in the middle of
// one), so a crash loses at most the stroke in progress.
//
// Designer fields are the public `_` members (defaults in-class); scene references are
// non-owning and may be null. The paint camera, the quads and the stamps live in the scene the
// controller belongs to; the controller owns its canvases, materials, outline and region map.
// Stages: ToolController (stroke sampling), PaintShaders/SpanKernels (clipped stamps),
// CanvasRing (canvases, undo, dirty rectangles), PictureCodec (files).

#include <memory>
#include <string>
#include <vector>

#include "coloring/painter/CanvasRing.h"
#include "coloring/painter/ColoringLevelConfig.h"
#include "coloring/painter/RegionMap.h"
#include "coloring/tools/ClearRenderPass.h"
#include "coloring/tools/ToolController.h"
#include "coloring/tools/ToolOptions.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/core/Event.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "services/audio/TavoAudioSource.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::Coloring {

class PaintController : public Engine::Component {
public:
    int32_t _maxUndoCount = 3;
    Engine::Transform* _offscreenTransform = nullptr;
    Engine::MeshRenderer* _maskMeshRenderer = nullptr;
    Engine::MeshRenderer* _clearMeshRenderer = nullptr;
    Engine::MeshRenderer* _drawMeshRenderer = nullptr;
    Engine::MeshRenderer* _outlineMeshRenderer = nullptr;
    Engine::MeshRenderer* _outputMeshRenderer = nullptr;
    Engine::Camera* _camera = nullptr;
    Engine::Camera* _paintCamera = nullptr;
    Engine::Vector2 _paintSize{16, 12};
    Engine::Vector2 _previewSize{16, 12};
    Engine::Rect _activePaintRect{0, 0, 16, 12};
    Engine::Vector2Int _textureSize{1024, 768};
    Engine::Vector2Int _storeTextureSize{1024, 768};
    Engine::Vector2Int _previewTextureSize{512, 384};
    // Seconds after a stroke ends before the background save.
    static constexpr float kAutosaveDelay = 0.25f;
    Tavo::Audio::TavoAudioSource* _loopingAudioSource = nullptr;
    int32_t _toolIndex = 0;
    ToolController* _toolController = nullptr;
    std::vector<ToolOptions> _toolOptions;
    Engine::TexturePtr _paperTexture;
    std::vector<Engine::Transform*> _additionalToTextureRenderers;

    // The answer of the last subscriber counts (each one writes it); no subscriber admits.
    Engine::Event<int, bool&> OnCheckMaskIndex;
    Engine::Event<> OnPaintBegin;
    Engine::Event<> OnPaintEnd;
    Engine::Event<int> OnToolChange;
    Engine::Event<int> OnColorChange;

    ~PaintController() override;

    virtual void Initialize(std::shared_ptr<ColoringLevelConfig> level);
    virtual void Load(std::string folder);
    virtual void Clear(bool all);
    // Captures the painting now and writes it in the background. A failed write is logged and the
    // picture kept in memory (see PictureSaves); the promise completes either way.
    [[nodiscard]] virtual Tavo::Core::Asyncs::Promise<> Save(std::string folder);
    virtual void BeginPaint(ToolOptions& tool, Engine::Vector2 paintPoint, Engine::Vector2 worldPoint);
    virtual void ContinuePaint(ToolOptions& tool, Engine::Vector2 paintPoint, Engine::Vector2 worldPoint);
    virtual void EndPaint(ToolOptions& tool, Engine::Vector2 paintPoint, Engine::Vector2 worldPoint);

    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Run();
    void FinishRun();

    void TakeSnapshot();
    void Undo();
    // Draws the saved painting of this level into every canvas, or clears them when there is none
    // or it cannot be read (logged; a damaged file is copied aside first).
    void LoadOuter(const std::string& folder);
    // A new image of `pixelSize` showing `source` over `worldSize` around the paint area's centre,
    // with the extra objects when `outline` is set.
    Engine::TexturePtr CopyRenderTextureToTexture2D(const Engine::RenderTexturePtr& source,
                                                    Engine::Vector2 worldSize, Engine::Vector2Int pixelSize,
                                                    bool outline);

    bool Paint() const { return _paint; }
    int ToolIndex() const { return _toolIndex; }
    void SetToolIndex(int index);
    int UndoCount() const { return _undoCount; }
    ToolOptions* CurrentTool();
    int ColorIndex();
    void SetColorIndex(int index);
    std::vector<ToolOptions>& ToolOptionsList() { return _toolOptions; }
    bool Initialized() const { return _initialized; }
    bool Running() const { return _running; }

    Engine::Vector2 GetUVPos(Engine::Vector2 paintPoint) const;
    int GetMaskValue(Engine::Vector2 uv) const;
    static int Mod(int x, int m) { return CanvasRing::Mod(x, m); }

    // The ring; entry 0 is the live canvas.
    const CanvasRing& Canvases() const { return _renderTextures; }
    const Engine::RenderTexturePtr& LiveCanvas() const { return _renderTextures.Live(); }
    const RegionMapPtr& Regions() const { return _regionMap; }
    const Engine::TexturePtr& OutlineTexture() const { return _outlineTexture; }
    const std::shared_ptr<ColoringLevelConfig>& Level() const { return _level; }
    // The live canvas's rectangle changed since the last call. The controller takes it itself each
    // frame and reports it to the screen as damage: a stroke recomposites only what it paints.
    Engine::RectInt TakeDirtyRect() { return _renderTextures.TakeDirty(); }

    // Picture file names of a level in a data folder.
    static std::string PicturePath(const std::string& folder, const std::string& assetName);
    static std::string PreviewPath(const std::string& folder, const std::string& assetName);

    void Inject(Engine::DiContainer& container) override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    void LoadInner(const std::string& folder);
    void MarkStampsDirty();
    void ReportScreenDamage(const Engine::RectInt& dirty);
    // Renders the paint camera once into canvas i and aims it back at the live canvas.
    void RenderInto(int i);
    void AimAtLive();
    void FrameStep();
    void ScheduleAutosave();
    void AutosaveStep();
    const std::string& AssetName() const;

    bool _paint = false;
    Engine::MaterialPtr _clearMaterial, _drawMaterial, _loadMaterial, _maskMaterial, _outlineMaterial;
    std::shared_ptr<ColoringLevelConfig> _level;
    Engine::TexturePtr _outlineTexture, _colorMapTexture;
    RegionMapPtr _regionMap;
    CanvasRing _renderTextures;
    int32_t _undoCount = 0;
    bool _running = false, _initialized = false;
    Engine::Vector2 _worldPosition, _worldPositionOffsetted;
    std::shared_ptr<ClearRenderPass> _clearRenderPass;
    bool _clearPassEnabled = false;
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    Tavo::Core::Asyncs::PromiseCompletionSource<> _gameFinishSource;
    Tavo::Core::Asyncs::Promise<> _runPromise;
    std::string _saveFolder;  // where LoadOuter read the painting; autosaves go there
    float _autosaveIn = -1;   // seconds to the next background save; below 0 none is due
    Tavo::Core::Asyncs::Promise<> _autosave;
};

}  // namespace Pigmo::Minigames::Coloring
