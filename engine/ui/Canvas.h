#pragma once
// UI canvases. A canvas scales its root rectangle from a reference resolution (1920 x 1080 by
// default): scale = screen width / reference width, blended in log space toward the height ratio
// by matchWidthOrHeight. A screen-space overlay canvas draws over everything, in screen pixels;
// a camera-space canvas sits in front of its render camera, fills its view and is drawn by that
// camera in sorting order. Graphics draw in hierarchy order (later on top). A canvas group fades,
// disables and hides from raycasts everything below it; a rect mask clips its descendants.

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Renderer {
public:
    Canvas();
    ~Canvas() override;
    void Awake() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    float planeDistance = 10;

    RectTransform* rectTransform() const;
    float scaleFactor() const;
    // Sizes the root to its screen or camera and places every element and layout group.
    void UpdateLayout();
    // The world point under a screen point (screen pixels for overlay canvases).
    Vector3 ScreenToCanvasWorld(Vector2 screen) const;
    // Graphics in draw order, active ones only.
    std::vector<Graphic*> graphics() const;
    void DrawGraphics(RenderPass& pass);

    Bounds bounds() const override;
    void Render(RenderPass& pass) override;

    // Every live canvas, for raycasts: overlay canvases first, then by sorting order, higher first.
    static std::vector<Canvas*> AllByRaycastOrder();
    // Places every canvas now (layout, groups, positions).
    static void ForceUpdateCanvases();
    static const std::vector<Canvas*>& All();
};

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void set_alpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;

    // Products and conjunctions over the groups above an object.
    static float AlphaAt(const GameObject* g);
    static bool InteractableAt(const GameObject* g);
    static bool BlocksRaycastsAt(const GameObject* g);

private:
    float _alpha = 1;
};

class RectMask2D : public Component {
public:
    // The clip of an object: the intersection of the masks above it, in target pixels.
    static bool ClipAt(const GameObject* g, const RenderPass& pass, RectInt& out);
    // Whether a world point passes every mask above an object.
    static bool PassesAt(const GameObject* g, Vector3 world);
};

}  // namespace Engine::UI
