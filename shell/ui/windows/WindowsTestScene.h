#pragma once
// "Scenes/WindowsTest": a bright menu-like scene with a message window, a question window and the
// parental gate over it, for looking at the windows and playing them by hand or by script. The
// "Message" tile shows the message window, the gear opens the gate, and a right answer shows a
// message; the third tile fills the progress button, which lights up when full. The scene's own
// windows controller and parental controller serve it.

namespace Pigmo::UI::Windows {

inline constexpr const char* kWindowsTestScene = "Scenes/WindowsTest";
void RegisterWindowsTestScene();

}  // namespace Pigmo::UI::Windows
