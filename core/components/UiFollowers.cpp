/*
 * Keeps interface-related objects in step with others, mostly by looking things up in Awake and
 * acting on them in later callbacks. The particle component checks its parent canvases and groups
 * after each frame's updates and routes the outcome through one setter that remembers the last
 * state. The size copier works afresh from the current rectangles, and the trigger proxy holds one
 * completion source between a wait and the contact that ends it.
 */
#include "core/components/UiFollowers.h"

#include "core/extensions/ColorExtension.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tavo::Core {

void ImageMaterialReplaceTrigger::Awake() {
    _image = GetComponent<Engine::UI::Image>();
    // The original must be read before OnEnable swaps the material, or OnDisable would put the
    // replacement back.
    if (auto* image = _image.get()) _origin = image->material();
}

void ImageMaterialReplaceTrigger::OnEnable() {
    if (auto* image = _image.get()) image->set_material(_replace);
}

void ImageMaterialReplaceTrigger::OnDisable() {
    if (auto* image = _image.get()) image->set_material(_origin);
}

void RectTransformDuplicate::Apply() {
    Engine::UI::RectTransform* origin = _origin.get();
    if (!origin || _duplicates.empty()) return;
    Engine::Rect source = origin->rect();
    for (auto& ref : _duplicates) {
        Engine::UI::RectTransform* d = ref.get();
        if (!d) continue;
        // Only the difference in size is added to sizeDelta. With an own width of 100, a source
        // width of 150 and a sizeDelta of 20, the new sizeDelta is 70. An axis that is not applied
        // has a difference of zero and stays as it is.
        Engine::Rect own = d->rect();
        Engine::Vector2 size{_applyWidth ? source.width : own.width,
                             _applyHeight ? source.height : own.height};
        // Sized with the current anchors: only the part beyond the anchors' span changes.
        d->set_sizeDelta(d->sizeDelta() + (size - own.size()));
    }
}

void ParticlesTriggerByCanvas::Awake() {
    _particleSystem = GetComponentInChildren<Engine::ParticleSystem>();
    _isValid = bool(_particleSystem);
    _colorPropertyId = Engine::PropertyId(_colorPropertyName);
    for (auto* ps : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>())
        _renderers.emplace_back(ps);
    for (auto* c : gameObject()->GetComponentsInParent<Engine::UI::Canvas>()) _parentCanvases.emplace_back(c);
    for (auto* g : gameObject()->GetComponentsInParent<Engine::UI::CanvasGroup>())
        _parentGroups.emplace_back(g);
}

void ParticlesTriggerByCanvas::LateUpdate() {
    // One disabled canvas is enough to turn the particles off, and it takes precedence over both
    // alpha modes.
    for (auto& c : _parentCanvases)
        if (auto* canvas = c.get(); canvas && !canvas->enabled()) {
            SetParticlesEnabled(false);
            return;
        }
    // In blend mode the groups multiply, so two at 0.5 give the materials an alpha of 0.25. The
    // particles keep playing even when the product reaches 0.
    if (_blendMaterial) {
        float alpha = 1;
        for (auto& g : _parentGroups)
            if (auto* group = g.get()) alpha *= group->alpha();
        for (auto& r : _renderers) {
            Engine::Renderer* renderer = r.get();
            if (!renderer) continue;
            const Engine::MaterialPtr& material = renderer->material();
            if (!material) continue;
            // A material without the property counts as white, as the kernels draw it.
            Engine::Color c = material->HasProperty(_colorPropertyId) ? material->GetColor(_colorPropertyId)
                                                                      : Engine::Color::white();
            material->SetColor(_colorPropertyId, ColorExtension::WithAlpha(c, alpha));
        }
        SetParticlesEnabled(true);
        return;
    }
    // Here each group is tested alone, not as a product: with a cutoff of 0.5, two groups at 0.6
    // leave the particles on.
    for (auto& g : _parentGroups)
        if (auto* group = g.get(); group && group->alpha() <= _alphaCutOff) {
            SetParticlesEnabled(false);
            return;
        }
    SetParticlesEnabled(true);
}

void ParticlesTriggerByCanvas::SetParticlesEnabled(bool value) {
    Engine::ParticleSystem* ps = _isValid ? _particleSystem.get() : nullptr;
    // Called every frame, so it acts only when the state flips; otherwise Play would be issued
    // again each time.
    if (!ps || value == _areParticlesEnabled) return;
    _areParticlesEnabled = value;
    if (value)
        ps->Play();
    else
        ps->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

Tavo::Core::Asyncs::Promise<> TriggerWaitProxy::WaitTriggerAsync() {
    _promiseCompletionSource = Tavo::Core::Asyncs::PromiseCompletionSource<>::Create();
    return _promiseCompletionSource.promise();
}

void TriggerWaitProxy::OnTriggerEnter2D(Engine::Collider2D*) {
    Tavo::Core::Asyncs::PromiseCompletionSource<>::SafeCompleteAndNull(_promiseCompletionSource);
}

}  // namespace Tavo::Core
