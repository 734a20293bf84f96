#pragma once
// Builds the shared feedback window and its "sent" confirmation under the windows controller
// (inside a build scope): a localized title and info line, the e-mail field and the message field
// with their hints under them, the send and close buttons. The channel, the internet check and
// the user files are set by the caller (the app object sets the game's).

#include "engine/scene/Transform.h"
#include "shell/ui/windows/feedback/FeedbackWindow.h"

namespace Pigmo::UI::Windows {

FeedbackWindow* BuildFeedbackWindow(Engine::Transform* parent);

}  // namespace Pigmo::UI::Windows
