#pragma once
// The window host: an SDL2 window (resizable; F11 or Alt+Enter toggles fullscreen) showing the
// engine's composited frame through a streaming texture, and turning SDL's mouse, touch, wheel,
// text and key events into the engine's input queue (mouse y flipped to count from the bottom).
// Closing the window asks the game to quit. Only this folder includes SDL headers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Rendering.h"

namespace Engine {

class SdlWindowHost : public FramePresenter {
public:
    // Opens the window; throws std::runtime_error when SDL has no usable display.
    SdlWindowHost(const std::string& title, int width, int height);
    ~SdlWindowHost() override;
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

    // Handles pending window events, resizes the screen to the window and queues input into
    // `queue`. Returns false once the window was closed.
    bool PumpEvents(InputQueue& queue = InputQueue::Main());
    // Sleeps until an event arrives or `milliseconds` pass.
    void WaitForEvents(int milliseconds);
    void Present(const Texture& frame) override;
    // Copies and uploads only `rect` of the frame (a whole upload when the size changed).
    void PresentRect(const Texture& frame, const RectInt& rect) override;
    // What the window shows: the last presented frame read back from the window's renderer.
    Image CaptureWindow();
    void SetFullscreen(bool on);
    // Lets the screen saver dim the screen, or keeps it awake.
    void SetScreenSaverEnabled(bool on);
    bool focused() const { return _focused; }
    // False while the window is hidden or minimised: nothing it draws could be seen.
    bool visible() const { return _visible; }
    // Called after each present that changed what the window shows, with the milliseconds since
    // the oldest pointer move (button held) not yet shown, or a negative value when there was none.
    std::function<void(double inputToScreenMs)> onPresented;
    bool fullscreen() const { return _fullscreen; }
    bool quitRequested() const { return _quit; }
    // The SDL window id, for tests that push events.
    uint32_t windowId() const;

private:
    void ReportPresented();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _fullscreen = false;
    bool _quit = false;
    bool _focused = true;
    bool _visible = true;
};

}  // namespace Engine
