/*
 * Builds the hint hand in code as a root object with a child for its sprite, filling each from its
 * own JSON file. The two reads are guarded separately, so a failure in one leaves the result of
 * the other in place. Control reaches the final AddComponent on both failure paths, and the
 * registered template runs this same builder.
 */
#include "components/help/HelpHandTemplate.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "components/help/HandPicture.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

namespace {
constexpr int kPictureSize = 256;
// The divisor that turns picture pixels into world units: 256 / 110 is about 2.33. Changing
// kPictureSize alone therefore changes the size of the hand in the scene.
constexpr float kPixelsPerUnit = 110;  // the hand is 2.3 units tall

// Lets exceptions out: nlohmann's parse throws on malformed text, so calls belong inside a try
// block that catches std::exception.
nlohmann::json ReadContentJson(const char* file) {
    auto path = Engine::Platform::ContentPath() / "components" / file;
    return nlohmann::json::parse(Engine::Files::ReadAllText(path.string()));
}
}  // namespace

HelpHandController* CreateHelpHand(Engine::Transform* parent, const std::string& name) {
    // The hand taps and drags on its own: on the moving-sprites layer its moves redraw only
    // what it covers.
    auto* root = Engine::GameObject::Create(name, parent);
    root->set_layer(Engine::Rendering::kMovingSpritesLayer);
    auto* picture = Engine::GameObject::Create("Picture", root->transform());
    picture->set_layer(Engine::Rendering::kMovingSpritesLayer);
    auto* renderer = picture->AddComponent<Engine::SpriteRenderer>();
    renderer->set_sortingOrder(kHelpHandSortingOrder);
    try {
        renderer->set_sprite(HandSprite(ReadContentJson("hand.json"), kPictureSize, kPixelsPerUnit));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[HelpHand] hand.json: ") + e.what() + "; the hand has no picture");
    }
    auto* animator = root->AddComponent<Engine::Animator>();
    try {
        animator->set_runtimeAnimatorController(
            Engine::AnimatorController::FromJson(ReadContentJson("HelpHand.controller.json")));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[HelpHand] HelpHand.controller.json: ") + e.what() +
                           "; the hand stays hidden");
        // Without its poses the picture would show all the time, pointing at nothing.
        Engine::DestroyImmediate(animator);
        // Only the child is switched off. The root stays active and still receives its controller
        // below.
        picture->SetActive(false);
    }
    return root->AddComponent<HelpHandController>();
}

void RegisterHelpHandTemplate() {
    Engine::TemplateRegistry::Register(
        kHelpHandTemplate, [](Engine::Transform* parent) { return CreateHelpHand(parent)->gameObject(); });
}

}  // namespace Pigmo::Minigames::Components
