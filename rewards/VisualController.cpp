/*
 * Builds a background and an animal once, then switches what is shown by turning objects on and
 * off and by overriding the animal's material. Initialize fills the particle, sprite and skeleton
 * members that the set-ups work on, so it must run before them. The set-ups share the skeleton's
 * material override: the first capture adds to it, and the second capture and the game set-up
 * clear it.
 */
#include "rewards/VisualController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Rewards {

namespace {
const int kFillPhase = Engine::PropertyId("_FillPhase");
const int kFillColor = Engine::PropertyId("_FillColor");
}  // namespace

void VisualController::Initialize(std::shared_ptr<Engine::SkeletonDataAsset> skeletonData,
                                  std::shared_ptr<Engine::TemplateAsset> backgroundTemplate) {
    const std::string who = "[Rewards] " + gameObject()->name() + ": ";
    _skeletonData = std::move(skeletonData);
    // Emptied first so that a missing template or sprite root leaves no pointers from an earlier
    // call.
    _particleSystems.clear();
    _spriteRenderers.clear();
    if (!backgroundTemplate) {
        Engine::Log::Error(who + "no background template; the picture has the animal only");
    } else if (!_spriteRoot) {
        Engine::Log::Error(who + "no sprite root for the background");
    } else {
        Engine::GameObject* placed = backgroundTemplate->Instantiate(_spriteRoot.get());
        if (placed) {
            _background = placed;
            placed->transform()->set_position({0, 0, 0});
            placed->transform()->set_rotation(Engine::Quaternion::identity());
        }
        // Collected before a set-up hides anything: with false the search skips inactive objects,
        // so a search made after SetParticles(false) would miss the particle systems.
        _particleSystems = _spriteRoot->gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(false);
        _spriteRenderers = _spriteRoot->gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(false);
    }
    _skeleton = _skeletonRoot
                    ? _skeletonRoot->gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>(true)
                    : nullptr;
    // Only the skeleton is given up here; the particle and sprite lists are already filled, so the
    // set-ups still switch the background.
    if (!_skeleton) {
        Engine::Log::Error(who + "no skeleton component under the skeleton root");
        return;
    }
    if (!_skeletonData) Engine::Log::Error(who + "no skeleton data; the picture has the background only");
    _skeleton->skeletonDataAsset = _skeletonData;
    _skeleton->Initialize(true);
}

void VisualController::SetParticles(bool on) {
    for (auto* p : _particleSystems) p->gameObject()->SetActive(on);
}
void VisualController::SetSprites(bool on) {
    for (auto* s : _spriteRenderers) s->gameObject()->SetActive(on);
}
void VisualController::SetSkeleton(bool on) {
    if (_skeleton) _skeleton->gameObject()->SetActive(on);
}

void VisualController::PlayLooping(const char* animation) {
    if (!_skeleton || !_skeleton->valid()) return;
    _skeleton->loop = true;
    _skeleton->timeScale = 1;
    _skeleton->set_AnimationName(animation);
}

// The capture right after a set-up renders synchronously, so the new pose and materials must be
// in the mesh now rather than at the next frame.
void VisualController::Refresh() {
    if (!_skeleton || !_skeleton->valid()) return;
    // A zero time step applies the pose without advancing it, and the mesh is rebuilt afterwards
    // because it is made from that pose.
    _skeleton->Update(0);
    _skeleton->RebuildMeshNow();
}

void VisualController::SetupForCapture1() {
    SetParticles(false);
    SetSprites(true);
    SetSkeleton(true);
    PlayLooping("stop");
    if (_skeleton) {
        auto primary = _skeletonData ? _skeletonData->PrimaryMaterial() : nullptr;
        if (primary) {
            _fillMaterial = Engine::Material::Create(fillShader);
            _fillMaterial->set_name(fillShader);
            _fillMaterial->set_mainTexture(primary->mainTexture());
            _fillMaterial->SetFloat(kFillPhase, fillPhase);
            _fillMaterial->SetColor(kFillColor, fillColor);
            // The override is keyed by the primary material, so a part of the animal drawn with
            // another material keeps its own look.
            _skeleton->CustomMaterialOverride().Add(primary, _fillMaterial);
        }
    }
    Refresh();
}

void VisualController::SetupForCapture2() {
    SetParticles(false);
    SetSprites(true);
    SetSkeleton(true);
    PlayLooping("stop");
    // Cleared before Refresh, so the mesh rebuilt there takes the animal's own material again
    // instead of the fill.
    if (_skeleton) _skeleton->CustomMaterialOverride().Clear();
    Refresh();
}

void VisualController::SetupForGame() {
    SetParticles(true);
    SetSprites(true);
    SetSkeleton(false);
    if (_skeleton) _skeleton->CustomMaterialOverride().Clear();
    if (_skeleton && _skeleton->valid()) _skeleton->RebuildMeshNow();
}

// Leaves the sprites and the material override as the previous set-up left them. After
// SetupForGame the sprites are on and the override is empty; straight after SetupForCapture1 the
// animal would still be drawn with the fill.
void VisualController::SetupForAnimation() {
    SetParticles(true);
    SetSkeleton(true);
    PlayLooping("idle_0");
}

}  // namespace Pigmo::Minigames::Rewards
