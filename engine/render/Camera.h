#pragma once
// Orthographic cameras. A camera sees `orthographicSize` world units above and below its
// position and size x aspect to either side (the aspect follows its target unless set), draws the
// renderers on layers in its culling mask whose bounds meet its view, and writes into its target
// texture or, without one, the screen frame. Enabled cameras render once a frame (the Render
// phase, after LateUpdate); Render() renders at once whether enabled or not. Screen coordinates are
// pixels of the target with y from the bottom. There is no depth clipping.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScriptableRenderPass.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize() const { return _size; }
    void set_orthographicSize(float s);
    float aspect() const;
    void set_aspect(float a);
    void ResetAspect();
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void set_clearFlags(CameraClearFlags f);
    Color backgroundColor() const { return _background; }
    void set_backgroundColor(Color c);
    uint32_t cullingMask() const { return _cullingMask; }
    void set_cullingMask(uint32_t mask);
    float depth() const { return _depth; }
    void set_depth(float d);
    const RenderTexturePtr& targetTexture() const { return _target; }
    void set_targetTexture(RenderTexturePtr t);
    float nearClipPlane() const { return _near; }
    void set_nearClipPlane(float n) { _near = n; }

    // The texture this camera draws into: its target, or the screen frame.
    Texture& activeTarget() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The world rectangle seen (for an unrotated camera; the box around it otherwise).
    Rect viewRect() const;
    Matrix4x4 worldToPixelMatrix() const;
    // The target pixels world bounds can touch under `worldToPixel` (a pixel of margin for
    // filtering); empty when they are not finite.
    static RectInt PixelRectOf(const Bounds& bounds, const Matrix4x4& worldToPixel);

    void Render();
    // Redraws only `clip` (target pixels): the clear and every draw stay inside it.
    void Render(const RectInt& clip);
    // Redraws only these rectangles, which must not overlap, in one walk of what the camera sees.
    void Render(const std::vector<RectInt>& clips);

    // A target camera whose drawing shows on screen only through screen rectangles its owner
    // reports (Rendering::AddDamage): changes to objects only it sees do not recomposite the screen.
    bool reportsScreenDamage() const { return _reportsScreenDamage; }
    void set_reportsScreenDamage(bool on);

    // x, y in target pixels; z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Starts on the near plane under the point and looks along the camera's forward axis.
    Ray ScreenPointToRay(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;

    // The first active, enabled camera tagged "MainCamera".
    static Camera* main();
    // Active, enabled cameras by depth, then creation order.
    static std::vector<Camera*> allCameras();
    // The layers seen by cameras that report their screen damage, enabled or not (a painter
    // turns its camera on and off as its strokes go).
    static uint32_t damageReportingLayers();
    // Raised with each camera just before it draws.
    static Event<Camera&>& onPreRender();
    // Runs `pass` in this camera's next render only, after the clear and before any renderer.
    void EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass);

private:
    void RenderClipped(const std::vector<RectInt>* clips);
    bool _reportsScreenDamage = false;
    std::vector<std::shared_ptr<ScriptableRenderPass>> _queuedPasses;
    float _size = 5;
    float _aspect = 0;  // 0 follows the target
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _background{0, 0, 0, 1};
    uint32_t _cullingMask = ~0u;
    float _depth = 0;
    float _near = 0.3f;
    RenderTexturePtr _target;
};

}  // namespace Engine
