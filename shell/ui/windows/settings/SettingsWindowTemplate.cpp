/*
 * Builds the object tree of the settings window and fills the references and lists that the window
 * reads when it starts. A two-state control is a transparent base carrying the button, with one
 * child view for each state. The tab pages are made before their contents because the later
 * controls are parented to them. The order in which buttons, pages and languages are appended
 * matters, since the window pairs them by index.
 */
#include "shell/ui/windows/settings/SettingsWindowTemplate.h"

#include "engine/assets/AssetSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shell/controllers/audio/MusicPlayer.h"
#include "shell/ui/windows/SharedWindows.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows::Settings {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

namespace {
const Color kInactiveTab{0.66f, 0.72f, 0.84f, 1};
const Color kSwitchOff{0.7f, 0.72f, 0.76f, 1};
constexpr const char* kBuildInfoPath = "app/BuildInfo";

// Expects `go` to carry its Button already. It only hands over the two views; which one shows is
// decided later through SetState.
Buttons::StatesButtonExtension* AddStates(GameObject* go, GameObject* active, GameObject* inactive) {
    auto* states = go->AddComponent<Buttons::StatesButtonExtension>();
    states->activeView = active;
    states->inactiveView = inactive;
    return states;
}
}  // namespace

Buttons::StatesButtonExtension* AddStatesTextButton(const std::string& name, Transform* parent,
                                                    Vector2 position, Vector2 size, Color activeColor,
                                                    Color inactiveColor, const std::string& term,
                                                    int fontSize) {
    // The corner radius is 30% of the shorter side: a 410 by 120 tab gets 36. One sprite serves
    // the base and both views.
    int radius = int(std::min(size.x, size.y) * 0.3f);
    auto shape = SpriteOf(RoundedRect(int(size.x), int(size.y), radius));
    // The base has zero alpha but stays the click target, so the button works the same whichever
    // view is active. The views and the label give up pointer hits for that reason.
    auto* base = AddImage(name, parent, position, size, Color(1, 1, 1, 0), shape);
    auto* button = base->gameObject()->AddComponent<Engine::UI::Button>();
    auto* active = AddImage("Active", base->transform(), {0, 0}, size, activeColor, shape);
    auto* inactive = AddImage("Inactive", base->transform(), {0, 0}, size, inactiveColor, shape);
    active->raycastTarget = inactive->raycastTarget = false;
    button->targetGraphic = base;
    // The label hangs on the base, not on a view, so one text serves both states. Its box is 24
    // narrower than the button, which keeps 12 free on either side.
    auto* label = AddLocalizedLabel("Label", base->transform(), {0, 0}, size - Vector2{24, 0}, term, fontSize,
                                    Color::white());
    label->raycastTarget = false;
    return AddStates(base->gameObject(), active->gameObject(), inactive->gameObject());
}

Buttons::StatesButtonExtension* AddSwitch(const std::string& name, Transform* parent, Vector2 position,
                                          Vector2 size) {
    // Half the height as radius gives the track fully round ends.
    int radius = int(size.y * 0.5f);
    auto track = SpriteOf(RoundedRect(int(size.x), int(size.y), radius));
    auto knob = SpriteOf(Disc(int(size.y)));
    auto* base = AddImage(name, parent, position, size, Color(1, 1, 1, 0), track);
    auto* button = base->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = base;
    // For 240 by 120 the knob is 96 wide and sits 60 from the centre. Its outer edge is then at
    // 108 of 120, leaving the same 12 units there as above and below it.
    float knobSize = size.y - 24, travel = (size.x - size.y) * 0.5f;
    auto* on = AddImage("On", base->transform(), {0, 0}, size, Palette::kAccept, track);
    AddImage("Knob", on->transform(), {travel, 0}, {knobSize, knobSize}, Color::white(), knob);
    auto* off = AddImage("Off", base->transform(), {0, 0}, size, kSwitchOff, track);
    AddImage("Knob", off->transform(), {-travel, 0}, {knobSize, knobSize}, Color::white(), knob);
    // Each view holds a knob besides its track, so the whole view is searched and no image in it
    // competes with the base for the click.
    for (auto* g : on->gameObject()->GetComponentsInChildren<Engine::UI::Image>(true))
        g->raycastTarget = false;
    for (auto* g : off->gameObject()->GetComponentsInChildren<Engine::UI::Image>(true))
        g->raycastTarget = false;
    return AddStates(base->gameObject(), on->gameObject(), off->gameObject());
}

SettingsWindow* BuildSettingsWindow(Transform* parent, Controllers::Audio::MusicPlayer* musicPlayer) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<SettingsWindow>("SettingsWindow", parent, {1500, 920}, &parts);
    window->showingAudioConfig = WindowShowSound();
    window->_musicPlayer = musicPlayer;
    // If nothing is loaded, Initialize writes an empty version text.
    window->_buildInfo = Resources::Load<Tavo::Core::App::BuildInfo>(kBuildInfoPath);
    Engine::UI::RectTransform* frame = parts.frame;
    AddLocalizedLabel("SettingsTitle", frame, {0, 360}, {1000, 110}, "Settings/Title", 76, Palette::kInk);
    AddCloseButton(frame)->onClick.AddListener([window] { window->Hide(); });

    const char* tabs[] = {"Settings/Tabs/General", "Settings/Tabs/Language", "Settings/Tabs/About"};
    const char* tabNames[] = {"TabGeneral", "TabLanguage", "TabAbout"};
    const char* pageNames[] = {"General", "Language", "About"};
    // The three arrays run in parallel, and a button and its page are added in the same pass so
    // that they share an index. The tab centres fall at -440, 0 and 440, so tabs 410 wide stand 30
    // apart.
    for (int i = 0; i < 3; ++i) {
        window->_tabButtons.emplace_back(AddStatesTextButton(tabNames[i], frame, {-440.0f + 440 * i, 220},
                                                             {410, 120}, Palette::kButton, kInactiveTab,
                                                             tabs[i], 56));
        // All pages occupy the same area; TabSwitch keeps one of them active at a time.
        window->_tabObjects.emplace_back(AddRect(pageNames[i], frame, {0, -150}, {1400, 560})->gameObject());
    }

    // General: the sound switch and the way to the feedback window.
    Transform* general = window->_tabObjects[0]->transform();
    // Right alignment brings the caption up to the switch: its box ends at x 100 and the switch
    // starts at 110.
    AddLocalizedLabel("SoundLabel", general, {-180, 110}, {560, 130}, "Settings/Sound", 66, Palette::kInk)
        ->set_alignment(Engine::UI::TextAnchor::MiddleRight);
    window->_soundsButton = AddSwitch("SoundSwitch", general, {230, 110}, {240, 120});
    // The click carries no state; EnableSounds flips the stored flag instead.
    window->_soundsButton->onClick.Subscribe([window] { window->EnableSounds(); });
    auto* feedback =
        AddTextButton("FeedbackButton", general, {0, -130}, {660, 140}, Palette::kButton, "", 60);
    LocalizeLabel(feedback->gameObject()->GetComponentInChildren<Engine::UI::Text>(true),
                  "Settings/Feedback");
    feedback->onClick.AddListener([window] { window->OpenFeedbackWindow(); });

    // Language: one button per language of the package.
    Transform* language = window->_tabObjects[1]->transform();
    // Each name is used as the value given to SetCurrentLanguage and as part of the object name
    // and the term: "Russian" yields LanguageRussian and Languages/Russian. A changed spelling
    // therefore affects all three.
    const char* languages[] = {"English", "Russian"};
    for (int i = 0; i < 2; ++i) {
        window->_languages.emplace_back(languages[i]);
        window->_languageButtons.emplace_back(AddStatesTextButton(
            std::string("Language") + languages[i], language, {-320.0f + 640 * i, 20}, {560, 160},
            Palette::kAccept, kInactiveTab, std::string("Languages/") + languages[i], 64));
    }

    // About: the version.
    Transform* about = window->_tabObjects[2]->transform();
    AddLocalizedLabel("VersionCaption", about, {0, 90}, {900, 110}, "Settings/VersionCaption", 60,
                      Palette::kInk);
    // This is a plain label, not a localized one, because Initialize writes the version into it.
    window->_versionLabel = AddLabel("Version", about, {0, -40}, {900, 130}, "", 84, Palette::kInk);
    return window;
}

}  // namespace Pigmo::UI::Windows::Settings
