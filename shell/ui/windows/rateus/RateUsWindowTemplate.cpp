/*
 * Assembles the rating prompt as a fixed layout. BuildWindow comes first because it fills `parts`,
 * whose frame then takes the question, the two answer buttons and the close button. Each button
 * only forwards its click, so what an answer means is decided in the window.
 */
#include "shell/ui/windows/rateus/RateUsWindowTemplate.h"

#include "engine/ui/Text.h"
#include "shell/ui/windows/SharedWindows.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows::RateUs {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

RateUsWindow* BuildRateUsWindow(Transform* parent) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<RateUsWindow>("RateUsWindow", parent, {1300, 640}, &parts);
    window->showingAudioConfig = WindowShowSound();
    window->_androidUrl = "https://play.google.com/store/apps/details?id=org.pigmo.coloring";
    window->_iOSUrl = "https://apps.apple.com/app/id0000000000";
    window->_cancelString = "RateUs/Cancel";
    AddLocalizedLabel("RateUsQuestion", parts.frame, {0, 130}, {1100, 160}, "RateUs/Question", 72,
                      Palette::kInk);
    auto* positive =
        AddTextButton("Positive", parts.frame, {-260, -150}, {440, 140}, Palette::kAccept, "", 60);
    // The button starts with an empty caption; its text component is then looked up and tied to a
    // term.
    LocalizeLabel(positive->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "RateUs/Positive");
    // The handler keeps a bare pointer, so the window has to live as long as its buttons.
    positive->onClick.AddListener([window] { window->PositiveButtonClick(); });
    auto* negative =
        AddTextButton("Negative", parts.frame, {260, -150}, {440, 140}, Palette::kButton, "", 60);
    LocalizeLabel(negative->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "RateUs/Negative");
    negative->onClick.AddListener([window] { window->NegativeButtonClick(); });
    AddCloseButton(parts.frame)->onClick.AddListener([window] { window->Close(); });
    return window;
}

}  // namespace Pigmo::UI::Windows::RateUs
