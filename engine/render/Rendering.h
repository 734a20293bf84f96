#pragma once
// The app's rendering step, run in the Render phase of every frame: enabled cameras with a target
// texture render each frame (by depth); the screen is composited (cleared to black, screen
// cameras by depth, then overlays such as screen-space canvases) only when something that can
// show changed since the last composite: a transform, renderer, material, texture or camera, or
// the set of active renderers. Objects seen only by target cameras that report their own screen
// damage do not count: their owner names the screen rectangles its drawing changed
// (AddDamage), and when nothing else changed only those rectangles are recomposited and
// presented. Renderers on tracked layers (by default kMovingSpritesLayer: sprites that move on
// their own, such as drifting clouds or the hint hand; only renderers may draw there) do not
// count either: a move or a new look (sprite, colour) of one damages where it was and where it is
// now. Headless runs and tests can force every frame. A presenter (the window host) receives each
// new frame, or the changed rectangles of it. Made for an app on first use and dropped with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class App;
class Camera;

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // `frame` rows are bottom-up.
    virtual void Present(const Texture& frame) = 0;
    // Only `rect` (frame pixels, y from the bottom) changed since the last frame presented.
    virtual void PresentRect(const Texture& frame, const RectInt& rect) {
        (void)rect;
        Present(frame);
    }
};

class Rendering {
public:
    explicit Rendering(App& app);
    ~Rendering();
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;

    // The rendering of `app`, hooked into its Render phase on first use.
    static Rendering& Of(App& app);
    // The current app's, or null when there is no app.
    static Rendering* Current();

    void set_presenter(FramePresenter* p) { _presenter = p; }
    bool forceEveryFrame() const { return _force; }
    void set_forceEveryFrame(bool f) { _force = f; }
    // With nothing to present to (headless), the screen is composited only when it is read: a
    // screenshot composites what changed first.
    bool screenOnDemand() const { return _onDemand; }
    void set_screenOnDemand(bool on) { _onDemand = on; }

    // One frame's rendering, as the Render phase runs it.
    void RenderFrame();
    // Composites the screen now if anything changed (or `force`); returns whether it did.
    bool CompositeScreen(bool force = false);
    // Frames composited so far (whole or in part); the window host presents only new ones.
    uint64_t compositeCount() const { return _composites; }
    // Of those, the ones that redrew only damaged rectangles.
    uint64_t partialCompositeCount() const { return _partialComposites; }
    // A screen rectangle (pixels, y from the bottom) that this frame's drawing changed. Rectangles
    // apart stay apart (up to kMaxDamageRects; beyond that they merge into one).
    void AddDamage(RectInt screenRect);
    static constexpr size_t kMaxDamageRects = 32;

    // Layers whose renderers' own moves are followed one by one instead of recompositing the
    // screen; only renderers may draw on them (no canvas, no overlay).
    static constexpr int kMovingSpritesLayer = 30;
    uint32_t trackedLayers() const { return _trackedLayers; }
    void set_trackedLayers(uint32_t mask);
    // Whether the current app's rendering, if it has started, tracks `layer`.
    static bool TracksLayerNow(int layer);

    // Draws after the screen cameras (screen-space canvases); subscribers draw into the pass,
    // whose world space is screen pixels.
    static Event<RenderPass&>& onScreenOverlay();

private:
    bool CompositeScreen(bool force, const std::vector<Camera*>& cameras);
    uint64_t Signature(const std::vector<Camera*>& cameras) const;
    void CompositeRects(const std::vector<Camera*>& cameras, const std::vector<RectInt>& rects);
    // Damages where tracked renderers moved since the last composite, and remembers where they are.
    void TrackMoves(const std::vector<Camera*>& cameras);
    struct Tracked {
        RectInt rect;
        uint64_t key = 0;
        uint64_t pass = 0;
    };
    App& _app;
    FramePresenter* _presenter = nullptr;
    bool _force = false;
    bool _onDemand = false;
    uint64_t _lastSignature = 0;
    uint64_t _composites = 0;
    uint64_t _partialComposites = 0;
    std::vector<RectInt> _damage;
    int _damageWidth = 0, _damageHeight = 0;  // the screen size the damage was reported for
    uint32_t _trackedLayers = 1u << kMovingSpritesLayer;
    std::unordered_map<int, Tracked> _tracked;  // by renderer instance id
    uint64_t _trackPass = 0;
};

}  // namespace Engine
