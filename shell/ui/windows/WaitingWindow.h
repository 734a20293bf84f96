#pragma once
// A plain window shown while the game waits (a spinner in its content); no behaviour of its own.

#include "shell/ui/windows/Window.h"

namespace Pigmo::UI::Windows {

class WaitingWindow : public Window {};

}  // namespace Pigmo::UI::Windows
