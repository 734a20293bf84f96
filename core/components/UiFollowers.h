#pragma once
// Components tied to the user interface and 2D physics: an image's material swapped while enabled,
// a group of 2D colliders following the enabled state, interface sizes copied after each frame's
// updates, particles kept in step with the canvases and canvas groups above them, and a promise
// of the next 2D trigger contact.

#include <string>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "core/components/EnableFollowers.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Material.h"

namespace Engine {
class Renderer;
namespace UI {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace UI
}  // namespace Engine

namespace Tavo::Core {

class ImageMaterialReplaceTrigger : public Engine::Component {
public:
    Engine::MaterialPtr _replace;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::UI::Image> _image;
    Engine::MaterialPtr _origin;
};

class Collider2DGroup : public EnableGroup<Engine::Collider2D> {};

class RectTransformDuplicate : public Engine::Component {
public:
    Engine::Ref<Engine::UI::RectTransform> _origin;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> _duplicates;
    bool _applyWidth = true;
    bool _applyHeight = true;

    void Apply();
    void LateUpdate() override { Apply(); }
};

// Particles follow their interface: off under a disabled canvas; otherwise either faded with the
// product of the canvas-group alphas (blend mode) or cut off at a group alpha at or below
// `_alphaCutOff`. The canvases, groups and renderers are collected once, when created.
class ParticlesTriggerByCanvas : public Engine::Component {
public:
    float _alphaCutOff = 0.5f;
    bool _blendMaterial = false;
    std::string _colorPropertyName = "_Color";

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override { SetParticlesEnabled(false); }

private:
    void SetParticlesEnabled(bool value);

    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    std::vector<Engine::Ref<Engine::UI::Canvas>> _parentCanvases;
    std::vector<Engine::Ref<Engine::UI::CanvasGroup>> _parentGroups;
    int _colorPropertyId = 0;
    bool _isValid = false;
    bool _areParticlesEnabled = false;
};

// A promise of the next 2D trigger contact of its object. A new wait replaces a pending one,
// whose promise then never completes.
class TriggerWaitProxy : public Engine::Component, public Engine::TriggerHandler2D {
public:
    Tavo::Core::Asyncs::Promise<> WaitTriggerAsync();
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D*) override {}

private:
    Tavo::Core::Asyncs::PromiseCompletionSource<> _promiseCompletionSource;
};

}  // namespace Tavo::Core
