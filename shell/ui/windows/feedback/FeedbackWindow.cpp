/*
 * Runs the feedback form: it checks the two fields, sends the message through the configured
 * channel and then unlocks the window. A tap enters through TryToSend, which locks the window and
 * starts the SendRoutine coroutine; that one probes the internet, gathers the texts, comment and
 * dump, awaits the channel and finishes in EndSending. The _sending flag spans these steps, so a
 * second tap during a send does nothing. The window may be destroyed while the routine waits, so
 * its Ref is tested again after each await.
 */
#include "shell/ui/windows/feedback/FeedbackWindow.h"

#include <exception>

#include "core/extensions/StringExtension.h"
#include "core/reachability/InternetReachability.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Platform.h"
#include "shell/controllers/windows/WindowsControllerBase.h"

namespace Pigmo::UI::Windows {

namespace {
// "{0}".."{4}" replaced once each, left to right; the values are never read as formats.
std::string FormatFive(const std::string& format, const std::string (&values)[5]) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A placeholder is exactly three characters, and i + 2 < size keeps both look-aheads
        // inside the string. Anything else, such as "{5}" or a lone brace, is copied unchanged.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '4') {
            // For "{3}" the digit minus '0' gives index 3; i += 2 and the loop's own step then
            // pass the whole placeholder.
            out += values[format[i + 1] - '0'];
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

// An exception_ptr cannot be read directly, so it is rethrown to reach what(). The pointer must
// not be null; objects not derived from std::exception give the fixed text.
std::string What(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

void FeedbackWindow::Inject(Engine::DiContainer& container) {
    Window::Inject(container);
    _windowsController = container.TryResolve<Controllers::Windows::WindowsControllerBase>();
}

bool FeedbackWindow::IsEmailValid(const std::string& email) {
    // An address is one line: a line break or other control character would let it carry more.
    for (unsigned char c : email)
        if (c < 0x20 || c == 0x7f) return false;
    // Order and place do not matter: "a.b@c" passes, while "a@b" fails for want of a dot.
    return email.find('@') != std::string::npos && email.find('.') != std::string::npos;
}

// Both fields are judged before the result is combined, so one call updates both hints. A missing
// field counts as invalid, which keeps an incomplete window from sending.
bool FeedbackWindow::IsDataValid() {
    auto* email = _emailField.get();
    auto* message = _messageField.get();
    bool emailValid = email && IsEmailValid(email->text());
    bool messageValid = message && !message->text().empty();
    if (auto* hint = _emailValidation.get()) hint->SetActive(!emailValid);
    if (auto* hint = _messageValidation.get()) hint->SetActive(!messageValid);
    return emailValid && messageValid;
}

std::string FeedbackWindow::FormatComment() const {
    // The order must match {0} to {4} in _commentFormat. Without build info the version is left
    // blank.
    const std::string values[5] = {_info, Engine::Platform::OperatingSystem(), Engine::Platform::DeviceName(),
                                   Engine::Platform::DeviceModel(),
                                   _buildInfo ? _buildInfo->GetFullVersionName() : std::string()};
    return FormatFive(_commentFormat, values);
}

void FeedbackWindow::CloseWindow() {
    if (!OnCloseWindow.Empty()) OnCloseWindow.Raise();
}

void FeedbackWindow::TryToSend() {
    // _sending is tested first, so a tap during a send does not touch the hints either.
    if (_sending || !IsDataValid()) return;
    // The flag and the locks must be set before the routine starts: if it ran to its end without
    // suspending, locking afterwards would undo EndSending and leave the window locked.
    _sending = true;
    SetInteraction(false);
    if (auto* send = _sendButton.get()) send->set_interactable(false);
    SendRoutine(this);
}

// Static, with the window passed as a Ref by value: the coroutine keeps its own copy, which tests
// as empty once the window is gone, where a plain this would dangle.
Engine::FireAndForget FeedbackWindow::SendRoutine(Engine::Ref<FeedbackWindow> self) {
    // Every way out runs the clean-up, so the window never stays locked.
    try {
        // Stays false when no check is configured, so that case also leads to the no-internet
        // window, besides the logged error.
        bool online = false;
        if (auto config = self ? self->_checkInternetConfig : nullptr) {
            Engine::Task<bool> probe = config->CheckInternet();
            online = co_await probe;
        } else if (self) {
            Engine::Log::Error("[FeedbackWindow] no internet check is set; nothing is sent", self.get());
        }
        // With the window gone there is nothing to unlock, so leaving without EndSending is right
        // here.
        if (!self) co_return;
        if (!online) {
            if (auto* windows = self->_windowsController.get()) windows->ShowNoInternetWindow();
        } else if (!self->_feedbackConfig) {
            Engine::Log::Error("[FeedbackWindow] no feedback channel is set; nothing is sent", self.get());
        } else {
            FeedbackWindow& w = *self;
            std::string mail = w._emailField ? w._emailField->text() : std::string();
            std::string body = w._messageField ? w._messageField->text() : std::string();
            // The clamp keeps a negative designer value from reaching Truncate; 0 is the smallest
            // length passed.
            std::string subject = Tavo::Core::StringExtension::Truncate(body, std::max(0, w._subjectLength));
            Tavo::Storage::DumpFileAttachment attachment;
            if (w._userFilesConfig)
                attachment = w._userFilesConfig->CreateDumpAttachment();
            else
                Engine::Log::Warning(
                    "[FeedbackWindow] no user files are set; the feedback goes without a dump", self.get());
            // A local shared_ptr keeps the channel alive through the await, even if the window
            // that held it is destroyed meanwhile.
            auto channel = w._feedbackConfig;
            // Named values, not temporaries inside the co_await: g++ 12 destroys an aggregate
            // temporary there twice.
            Tavo::Users::UserSaves::FeedbackArgs args{mail, subject, body, w.FormatComment(),
                                                      std::move(attachment)};
            Engine::Task<bool> sending = channel->Send(std::move(args));
            bool sent = co_await sending;
            if (!self) co_return;
            if (sent) {
                if (auto* windows = self->_windowsController.get())
                    if (auto* confirmation = self->_feedbackSentWindow.get()) windows->Show(confirmation);
                if (auto* f = self->_messageField.get()) f->set_text("");
                if (auto* f = self->_emailField.get()) f->set_text("");
            }
        }
    } catch (...) {
        // Logged without the texts: they are the grown-up's own words and address.
        Engine::Log::Error("[FeedbackWindow] sending failed: " + What(std::current_exception()), self.get());
    }
    if (auto* w = self.get()) w->EndSending();
}

// Undoes the locks of TryToSend. The window may have been hidden while the send ran, so Hide is
// called only if it still shows.
void FeedbackWindow::EndSending() {
    _sending = false;
    if (auto* send = _sendButton.get()) send->set_interactable(true);
    SetInteraction(true);
    if (IsShowed()) Hide();
}

}  // namespace Pigmo::UI::Windows
