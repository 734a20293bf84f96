/*
 * Assembles the feedback window and its confirmation from the shared UI helpers and wires them
 * together. BuildFeedbackWindow stores each object it makes in the window's matching field, since
 * the window's own code finds its fields, hints and button only through those references. Until a
 * caller also assigns the channel and the internet check, sending a valid form ends in a logged
 * error.
 */
#include "shell/ui/windows/feedback/FeedbackWindowTemplate.h"

#include "engine/assets/AssetSystem.h"
#include "engine/ui/Text.h"
#include "shell/ui/windows/SharedWindows.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

namespace {
const Color kField{1, 1, 1, 1};
const Color kHint{0.86f, 0.3f, 0.3f, 1};
const Color kPlaceholder{0.62f, 0.62f, 0.68f, 1};

// Builds the background, the typed text and the placeholder and joins them in one InputField. Text
// and placeholder share box, font size and anchor, so typing starts where the prompt stood.
Engine::UI::InputField* AddField(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                 const std::string& placeholderTerm, bool multiLine) {
    // The sprite is generated at the field's own size, so its rounded corners need no stretching.
    auto* image =
        AddImage(name, parent, position, size, kField, SpriteOf(RoundedRect(int(size.x), int(size.y), 28)));
    auto* field = image->gameObject()->AddComponent<Engine::UI::InputField>();
    auto anchor = multiLine ? Engine::UI::TextAnchor::UpperLeft : Engine::UI::TextAnchor::MiddleLeft;
    // The margins are split between opposite sides: the 1300 x 100 e-mail field gets a 1244 x 80
    // text box, the 1300 x 320 message field one of 1244 x 280.
    Vector2 inner = size - Vector2{56, multiLine ? 40.0f : 20.0f};
    auto* text = AddLabel("Text", image->transform(), {0, 0}, inner, "", 46, Palette::kInk);
    text->set_alignment(anchor);
    auto* placeholder = AddLocalizedLabel("Placeholder", image->transform(), {0, 0}, inner, placeholderTerm,
                                          46, kPlaceholder);
    placeholder->set_alignment(anchor);
    field->textComponent = text;
    field->placeholder = placeholder;
    // Only the message takes line breaks; in an e-mail IsEmailValid would refuse them.
    if (multiLine) field->set_lineType(Engine::UI::LineType::MultiLineNewline);
    return field;
}

// Built under the same parent as the feedback window and not inside it, so the confirmation stays
// visible when EndSending hides the feedback window.
Window* BuildSentWindow(Transform* parent) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<Window>("FeedbackSentWindow", parent, {1200, 600}, &parts);
    window->showingAudioConfig = WindowShowSound();
    AddLocalizedLabel("Message", parts.frame, {0, 90}, {1040, 260}, "Feedback/Sent", 60, Palette::kInk);
    auto* ok = AddTextButton("Ok", parts.frame, {0, -190}, {320, 130}, Palette::kAccept, "", 60);
    LocalizeLabel(ok->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "Common/Ok");
    ok->onClick.AddListener([window] { window->Hide(); });
    return window;
}
}  // namespace

FeedbackWindow* BuildFeedbackWindow(Transform* parent) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<FeedbackWindow>("FeedbackWindow", parent, {1600, 980}, &parts);
    window->showingAudioConfig = WindowShowSound();
    // A null result is tolerated: FormatComment then leaves the version blank.
    window->_buildInfo = Resources::Load<Tavo::Core::App::BuildInfo>("app/BuildInfo");
    // For the support team, so in one language whatever the game shows.
    window->_info = "Feedback from the coloring game";
    Engine::UI::RectTransform* frame = parts.frame;
    AddLocalizedLabel("FeedbackTitle", frame, {0, 400}, {1100, 100}, "Feedback/Title", 70, Palette::kInk);
    // Hide comes first, so subscribers of OnCloseWindow run after this window was told to hide.
    // The hide at the end of a send does not pass here and raises no event.
    AddCloseButton(frame)->onClick.AddListener([window] {
        window->Hide();
        window->CloseWindow();
    });
    AddLocalizedLabel("Info", frame, {0, 285}, {1400, 120}, "Feedback/Info", 36, Palette::kInk);

    window->_emailField = AddField("EmailField", frame, {0, 150}, {1300, 100}, "Feedback/Email", false);
    window->_emailField->set_contentType(Engine::UI::ContentType::EmailAddress);
    // Each hint sits just under its field: the e-mail field spans 200 to 100 and its hint 92 to
    // 48, so moving or resizing a field means moving its hint too.
    auto* emailHint =
        AddLocalizedLabel("EmailHint", frame, {0, 70}, {1300, 44}, "Feedback/InvalidEmail", 36, kHint);
    window->_emailValidation = emailHint->gameObject();
    window->_messageField = AddField("MessageField", frame, {0, -120}, {1300, 320}, "Feedback/Message", true);
    auto* messageHint =
        AddLocalizedLabel("MessageHint", frame, {0, -312}, {1300, 44}, "Feedback/EmptyMessage", 36, kHint);
    window->_messageValidation = messageHint->gameObject();
    // The hints start hidden, so an untouched form shows no errors; IsDataValid switches them from
    // the first attempt to send.
    emailHint->gameObject()->SetActive(false);
    messageHint->gameObject()->SetActive(false);

    auto* send = AddTextButton("Send", frame, {0, -410}, {460, 110}, Palette::kAccept, "", 58);
    LocalizeLabel(send->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "Feedback/Send");
    send->onClick.AddListener([window] { window->TryToSend(); });
    // TryToSend disables the button through this reference while a send runs, and EndSending
    // enables it again.
    window->_sendButton = send;
    window->_feedbackSentWindow = BuildSentWindow(parent);
    return window;
}

}  // namespace Pigmo::UI::Windows
