#pragma once
// The grown-up's message to the maker: an e-mail and a message field with their hints, and a
// send that checks the internet, then sends the message with the device's details and a dump of
// the saved files. While it runs the window takes no input; after every attempt (sent, refused,
// offline, failed with an error) the send button and the window work again and the window
// hides, keeping its texts unless the message went out. The subject is the message cut to
// `_subjectLength` UTF-16 units, never inside a character.
// Designer fields: `_subjectLength`, `_info`, `_emailField`, `_messageField`, `_emailValidation`,
// `_messageValidation`, `_sendButton`, `_feedbackSentWindow`, `_feedbackConfig`,
// `_checkInternetConfig`, `_userFilesConfig`, `_buildInfo`. CloseWindow only raises OnCloseWindow.

#include <memory>
#include <string>

#include "core/app/BuildInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "services/feedback/FeedbackConfigBase.h"
#include "services/storage/UserFilesConfig.h"
#include "shell/ui/windows/Window.h"

namespace Tavo::Core {
class CheckInternetConfig;
}
namespace Pigmo::Controllers::Windows {
class WindowsControllerBase;
}

namespace Pigmo::UI::Windows {

class FeedbackWindow : public Window {
public:
    int _subjectLength = 100;
    std::string _info;
    Engine::Ref<Engine::UI::InputField> _emailField;
    Engine::Ref<Engine::UI::InputField> _messageField;
    Engine::Ref<Engine::GameObject> _emailValidation;
    Engine::Ref<Engine::GameObject> _messageValidation;
    Engine::Ref<Engine::UI::Button> _sendButton;
    Engine::Ref<Window> _feedbackSentWindow;
    std::shared_ptr<Tavo::Users::UserSaves::FeedbackConfigBase> _feedbackConfig;
    std::shared_ptr<const Tavo::Core::CheckInternetConfig> _checkInternetConfig;
    std::shared_ptr<Tavo::Storage::UserFilesConfig> _userFilesConfig;
    std::shared_ptr<const Tavo::Core::App::BuildInfo> _buildInfo;

    Engine::Event<> OnCloseWindow;

    void Inject(Engine::DiContainer& container) override;

    void TryToSend();
    void CloseWindow();

    // "@" and "." anywhere in the e-mail, which holds no control character; a message that is
    // not empty.
    static bool IsEmailValid(const std::string& email);
    // Shows the hints; true when both fields are valid.
    bool IsDataValid();
    // The technical comment: "info: {0}\n\ros: {1}\n\rdevice: {2}, {3}\n\rv: {4}\n\r".
    std::string FormatComment() const;
    // True from a send's start until its clean-up.
    bool isSending() const { return _sending; }

private:
    static Engine::FireAndForget SendRoutine(Engine::Ref<FeedbackWindow> self);
    void EndSending();

    const std::string _commentFormat = "info: {0}\n\ros: {1}\n\rdevice: {2}, {3}\n\rv: {4}\n\r";
    Engine::Ref<Controllers::Windows::WindowsControllerBase> _windowsController;
    bool _sending = false;
};

}  // namespace Pigmo::UI::Windows
