#include "engine/render/Rendering.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
// The current app's screen: its size and the frame cameras without a target draw into.
struct ScreenState {
    int width = Screen::DefaultWidth, height = Screen::DefaultHeight;
    RenderTexturePtr frame;
};
ScreenState& screen() {
    return *App::Current().System<ScreenState>([] { return std::make_shared<ScreenState>(); });
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

// ---- Screen

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("[Screen] ignoring resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    auto& s = screen();
    if (width == s.width && height == s.height && s.frame) return;
    s.width = width;
    s.height = height;
    s.frame.reset();
    RenderChanges::Mark();
}
const RenderTexturePtr& Screen::framePtr() {
    auto& s = screen();
    if (!s.frame) {
        s.frame = RenderTexture::Create(s.width, s.height, 0, "Screen");
        s.frame->Fill({0, 0, 0, 255});
    }
    return s.frame;
}
RenderTexture& Screen::frame() { return *framePtr(); }

// ---- Rendering

Rendering::Rendering(App& app) : _app(app) {}
Rendering::~Rendering() = default;

Rendering& Rendering::Of(App& app) {
    return *PerApp<Rendering>(app, [&] {
        auto r = std::make_shared<Rendering>(app);
        app.AddPhaseHook(FramePhase::Render, [p = r.get()] { p->RenderFrame(); });
        return r;
    });
}

Rendering* Rendering::Current() {
    App* app = App::TryCurrent();
    return app ? &Of(*app) : nullptr;
}

namespace {
bool ReportsDamage(const Camera* c) { return c->targetTexture() && c->reportsScreenDamage(); }

// Layers drawn only by target cameras that report their own screen damage.
uint32_t SelfReportedLayers(const std::vector<Camera*>& cameras) {
    uint32_t others = 0;
    for (Camera* c : cameras)
        if (!ReportsDamage(c)) others |= c->cullingMask();
    return Camera::damageReportingLayers() & ~others;
}

RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}
}  // namespace

uint64_t Rendering::Signature(const std::vector<Camera*>& cameras) const {
    const uint32_t counted = ~SelfReportedLayers(cameras);
    // Tracked renderers' moves show as damage; their coming and going still counts below.
    uint64_t h = Mix(Transform::ChangeStamp(counted & ~_trackedLayers), RenderChanges::Stamp());
    h = Mix(h, uint64_t(Screen::width()) << 32 | uint64_t(Screen::height()));
    // Enabling a component is not a transform change; the set of what draws tells it.
    for (Renderer* r : Renderer::All()) {
        if (!r->gameObject() || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer();
        if (layer >= 0 && layer < 32 && !((counted >> layer) & 1u)) continue;
        h = Mix(h, uint64_t(r->GetInstanceID()));
    }
    // Turning a damage-reporting camera on or off shows nothing by itself.
    for (Camera* c : cameras)
        if (!ReportsDamage(c)) h = Mix(h, uint64_t(c->GetInstanceID()) << 1);
    return h;
}

void Rendering::AddDamage(RectInt r) {
    const int w = Screen::width(), h = Screen::height();
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y), x1 = std::min(w, r.xMax()), y1 = std::min(h, r.yMax());
    if (x1 <= x0 || y1 <= y0) return;
    if (_damageWidth != w || _damageHeight != h) _damage.clear();
    _damageWidth = w;
    _damageHeight = h;
    // Overlapping or touching rectangles become one, so no pixel is drawn twice.
    RectInt merged{x0, y0, x1 - x0, y1 - y0};
    for (size_t i = 0; i < _damage.size();) {
        const RectInt& d = _damage[i];
        if (d.x <= merged.xMax() && merged.x <= d.xMax() && d.y <= merged.yMax() && merged.y <= d.yMax()) {
            merged = Union(merged, d);
            _damage.erase(_damage.begin() + std::ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
    _damage.push_back(merged);
    if (_damage.size() > kMaxDamageRects) {
        RectInt all;
        for (const RectInt& d : _damage) all = Union(all, d);
        _damage.assign(1, all);
    }
}

bool Rendering::TracksLayerNow(int layer) {
    App* app = App::TryCurrent();
    if (!app || layer < 0 || layer > 31) return false;
    auto rendering = app->FindSystem<Rendering>();
    return rendering && ((rendering->_trackedLayers >> layer) & 1u);
}

void Rendering::set_trackedLayers(uint32_t mask) {
    if (mask == _trackedLayers) return;
    _trackedLayers = mask;
    _tracked.clear();
    RenderChanges::Mark();
}

void Rendering::TrackMoves(const std::vector<Camera*>& cameras) {
    ++_trackPass;
    if (!_trackedLayers) return;
    std::vector<std::pair<uint32_t, Matrix4x4>> screenCameras;
    for (Camera* c : cameras)
        if (!c->targetTexture()) screenCameras.emplace_back(c->cullingMask(), c->worldToPixelMatrix());
    for (Renderer* r : Renderer::All()) {
        if (!r->gameObject() || !r->isActiveAndEnabled() || r->IsDestroyRequested()) continue;
        int layer = r->gameObject()->layer();
        if (layer < 0 || layer > 31 || !((_trackedLayers >> layer) & 1u)) continue;
        const Bounds b = r->bounds();
        RectInt rect;
        for (auto& [mask, toPixel] : screenCameras)
            if ((mask >> layer) & 1u) rect = Union(rect, Camera::PixelRectOf(b, toPixel));
        // The whole placement, so a turn or flip inside the same box still counts as a move.
        const Matrix4x4 m = r->transform()->localToWorldMatrix();
        uint64_t key = r->lookVersion();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                uint32_t bits;
                float v = m.at(i, j);
                std::memcpy(&bits, &v, 4);
                key = Mix(key, bits);
            }
        auto [it, fresh] = _tracked.try_emplace(r->GetInstanceID());
        if (!fresh && (it->second.rect != rect || it->second.key != key)) {
            AddDamage(it->second.rect);
            AddDamage(rect);
        }
        it->second = {rect, key, _trackPass};
    }
    // Renderers gone or switched off change the set of what draws: that recomposites anyway.
    std::erase_if(_tracked, [&](const auto& e) { return e.second.pass != _trackPass; });
}

Event<RenderPass&>& Rendering::onScreenOverlay() {
    static Event<RenderPass&> e;
    return e;
}

void Rendering::RenderFrame() {
    // One list for the whole frame: rendering does not enable or disable cameras.
    std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* c : cameras)
        if (c->targetTexture()) c->Render();
    if (!_onDemand || _force) CompositeScreen(_force, cameras);
}

bool Rendering::CompositeScreen(bool force) { return CompositeScreen(force, Camera::allCameras()); }

bool Rendering::CompositeScreen(bool force, const std::vector<Camera*>& cameras) {
    uint64_t sig = Signature(cameras);
    TrackMoves(cameras);
    std::vector<RectInt> damage = std::exchange(_damage, {});
    if (!force && sig == _lastSignature && _composites > 0) {
        if (damage.empty() || _damageWidth != Screen::width() || _damageHeight != Screen::height())
            return false;
        CompositeRects(cameras, damage);
        return true;
    }
    RenderTexture& frame = Screen::frame();
    frame.Fill({0, 0, 0, 255});
    for (Camera* c : cameras)
        if (!c->targetTexture()) c->Render();
    if (!onScreenOverlay().Empty()) {
        RenderPass pass(frame, nullptr, Matrix4x4::identity());
        onScreenOverlay().Raise(pass);
    }
    frame.Apply();
    ++_composites;
    _lastSignature = Signature(cameras);  // after drawing, whose own marks must not count as changes
    if (_presenter) _presenter->Present(frame);
    return true;
}

void Rendering::CompositeRects(const std::vector<Camera*>& cameras, const std::vector<RectInt>& rects) {
    RenderTexture& frame = Screen::frame();
    const Color32 black{0, 0, 0, 255};
    uint32_t blackBits;
    std::memcpy(&blackBits, &black, 4);
    for (const RectInt& rect : rects)
        for (int y = rect.y; y < rect.yMax(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(frame.row(y)) + rect.x;
            std::fill(row, row + rect.width, blackBits);
        }
    // One walk of each camera and the overlays for all the rectangles: they never overlap, so
    // every pixel still sees the draws in order, and the layout and culling run once.
    for (Camera* c : cameras)
        if (!c->targetTexture()) c->Render(rects);
    if (!onScreenOverlay().Empty()) {
        RenderPass pass(frame, nullptr, Matrix4x4::identity());
        pass.set_clips(rects);
        onScreenOverlay().Raise(pass);
    }
    frame.Apply();
    ++_composites;
    ++_partialComposites;
    _lastSignature = Signature(cameras);
    if (_presenter)
        for (const RectInt& rect : rects) _presenter->PresentRect(frame, rect);
}

}  // namespace Engine
