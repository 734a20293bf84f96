/*
 * Registers, for each animal in a fixed list, a factory that builds its background when the
 * template is asked for. Registration is kept apart from building: a texture is looked up only
 * when its factory runs. Asset types and addresses already known are passed over, so registering
 * again changes nothing.
 */
#include "rewards/RewardsContent.h"

#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonJson.h"

namespace Pigmo::Minigames::Rewards {

namespace {

// The animals whose backgrounds tools/rewardsmaker draws (content/rewards/src).
const char* const kAnimals[] = {"Cat", "Dog", "Owl"};
constexpr float kPixelsPerUnit = 50;  // 1000 x 700 pixels over 20 x 14 units

Engine::GameObject* BuildBackground(const std::string& animal, Engine::Transform* parent) {
    auto* root = Engine::GameObject::Create(animal + "Background", parent);
    auto* picture =
        Engine::GameObject::Create("Picture", root->transform())->AddComponent<Engine::SpriteRenderer>();
    picture->set_sortingOrder(-100);
    // A missing texture leaves the renderer without a sprite; the background object and its
    // sparkles are still built.
    if (auto tex = Engine::Resources::Load<Engine::TextureAsset>("rewards/backgrounds/" + animal);
        tex && tex->texture)
        picture->set_sprite(Engine::Sprite::Create(tex->texture, kPixelsPerUnit));
    auto* sparkles = Engine::GameObject::Create("Sparkles", root->transform());
    sparkles->transform()->set_localPosition({0, 2, -0.5f});
    auto* ps = sparkles->AddComponent<Engine::ParticleSystem>();
    ps->rateOverTime = 5;
    ps->startLifetime = 2.5f;
    ps->startSpeed = 0.35f;
    ps->startSize = 0.16f;
    ps->shapeRadius = 8;
    ps->startColor = Engine::Color(1, 1, 0.85f, 0.85f);
    // Drawn over the picture, which sorts at -100.
    ps->set_sortingOrder(50);
    return root;
}

}  // namespace

void RegisterRewardsContent() {
    // The collectibles name their animals' skeletons.
    if (!Engine::ConfigRegistry::Contains("SkeletonData")) Engine::SkeletonJson::RegisterAssetTypes();
    for (const char* animal : kAnimals) {
        std::string address = std::string(kBackgroundTemplatePrefix) + animal;
        if (Engine::TemplateRegistry::Contains(address)) continue;
        // The factory outlives this loop, so it captures its own copy of the name; for Cat the
        // address ends in Cat and the object built is CatBackground.
        std::string name = animal;
        Engine::TemplateRegistry::Register(
            address, [name](Engine::Transform* parent) { return BuildBackground(name, parent); });
    }
}

}  // namespace Pigmo::Minigames::Rewards
