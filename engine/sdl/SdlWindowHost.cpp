/*
 * Shows CPU-composited frames in an SDL window and turns SDL events into engine input. PumpEvents
 * drains SDL's queue, keeps Screen at the window's size, updates the focus, visibility and quit
 * flags, and pushes input into the queue. Present and PresentRect flip the bottom-up frame into a
 * top-down copy, `shown`, and convert only the changed part of it to the window surface. Both rely
 * on `shown` matching the last frame, so whatever writes to the window has to keep that copy and
 * its size in step. A held-button move noted while pumping is timed when the next frame is
 * reported.
 */
#include "engine/sdl/SdlWindowHost.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace Engine {

// Frames are composited on the CPU, so they go to the window through its surface (no renderer:
// no GL driver is loaded). Only the rows that changed since the last frame are copied and
// updated.
struct SdlWindowHost::Impl {
    SDL_Window* window = nullptr;
    std::vector<uint8_t> shown;  // the last frame presented, top-down RGBA
    int shownW = 0, shownH = 0;
    bool mouseDown[3] = {false, false, false};
    uint32_t unshownMoveTicks = 0;  // SDL ticks of the oldest held-button move not yet presented
    bool unshownMove = false;

    ~Impl() {
        // The constructor can throw after Impl exists but before there is a window, and this
        // destructor still runs then.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last subsystem out also frees SDL's shared helpers (its D-Bus connection).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
};

SdlWindowHost::SdlWindowHost(const std::string& title, int width, int height)
    : _impl(std::make_unique<Impl>()) {
    // The game handles SIGINT and SIGTERM itself, headless or not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SdlWindowHost: video init failed: ") + SDL_GetError());
    // Touches arrive as finger events; keep SDL from also faking mouse events for them, and the
    // mouse from faking touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window surface is the native framebuffer, never one backed by a GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    _impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!_impl->window) throw std::runtime_error(std::string("SdlWindowHost: no window: ") + SDL_GetError());
    // Fetched here only to fail early, while the caller can still catch the error and carry on
    // without a window.
    if (!SDL_GetWindowSurface(_impl->window))
        throw std::runtime_error(std::string("SdlWindowHost: no window surface: ") + SDL_GetError());
    SDL_StartTextInput();
    int w = width, h = height;
    // The window system may grant another size than the one asked for, so Screen starts from the
    // real one. The requested size is only the initial value.
    SDL_GetWindowSize(_impl->window, &w, &h);
    Screen::SetResolution(w, h);
}

// This body runs before _impl is destroyed, so the video subsystem is still up when text input
// stops.
SdlWindowHost::~SdlWindowHost() { SDL_StopTextInput(); }

uint32_t SdlWindowHost::windowId() const { return SDL_GetWindowID(_impl->window); }

void SdlWindowHost::SetScreenSaverEnabled(bool on) {
    if (on)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void SdlWindowHost::SetFullscreen(bool on) {
    // Desktop fullscreen keeps the desktop's display mode and resizes the window instead. The new
    // size then reaches Screen through the size event in PumpEvents.
    if (SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("[Window] fullscreen toggle failed: ") + SDL_GetError());
        return;
    }
    // Set only after SDL accepted the change, so that the next F11 toggles from the window's
    // actual state.
    _fullscreen = on;
}

namespace {
// Engine buttons count left 0, right 1, middle 2, while SDL puts middle before right. Extra
// buttons give -1, and PumpEvents drops them.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
// Maps just the keys that edit or navigate. Typed characters give None here, because they arrive
// separately as SDL_TEXTINPUT events.
InputKey KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE:
            return InputKey::Backspace;
        case SDLK_DELETE:
            return InputKey::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return InputKey::Enter;
        case SDLK_LEFT:
            return InputKey::Left;
        case SDLK_RIGHT:
            return InputKey::Right;
        case SDLK_HOME:
            return InputKey::Home;
        case SDLK_END:
            return InputKey::End;
        case SDLK_ESCAPE:
            return InputKey::Escape;
        case SDLK_TAB:
            return InputKey::Tab;
        default:
            return InputKey::None;
    }
}
}  // namespace

bool SdlWindowHost::PumpEvents(InputQueue& queue) {
    SDL_Event e;
    int sh = Screen::height();
    // Flips SDL's downward y to count from the bottom. At a height of 600 the centre of the top
    // pixel row, 0.5, becomes 599.5. `sh` is captured by reference, so a resize in the middle of a
    // batch applies to the events after it.
    auto fromTop = [&](float x, float y) { return Vector2{x, float(sh) - y}; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // At least 1 by 1, so that Screen never gets a zero size from a window event.
                    Screen::SetResolution(std::max(1, e.window.data1), std::max(1, e.window.data2));
                    sh = Screen::height();
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    _quit = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    _focused = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    _focused = false;
                } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                           e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    _visible = false;
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    _visible = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = ButtonIndex(e.button.button);
                if (b < 0) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                _impl->mouseDown[b] = down;
                // A release ends the drag, so a move still waiting is no longer timed.
                // ReportPresented then passes -1 unless another held move comes first.
                if (!down) _impl->unshownMove = false;
                InputEvent ev;
                ev.type = down ? InputEventType::PointerDown : InputEventType::PointerUp;
                ev.button = b;
                // Half a pixel is added because SDL gives whole pixel indices and the engine gets
                // the pixel's centre.
                ev.position = fromTop(float(e.button.x) + 0.5f, float(e.button.y) + 0.5f);
                queue.Push(ev);
                break;
            }
            case SDL_MOUSEMOTION: {
                // Only the first held move since the last report is stamped. Later ones leave the
                // stamp alone, so the delay is measured from the oldest; moves with no button held
                // aren't timed.
                if (e.motion.state != 0 && !_impl->unshownMove) {
                    _impl->unshownMove = true;
                    _impl->unshownMoveTicks = e.motion.timestamp;
                }
                InputEvent ev;
                ev.type = InputEventType::PointerMove;
                ev.position = fromTop(float(e.motion.x) + 0.5f, float(e.motion.y) + 0.5f);
                queue.Push(ev);
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent ev;
                ev.type = InputEventType::Wheel;
                ev.wheel = {float(e.wheel.x), float(e.wheel.y)};
                queue.Push(ev);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                InputEvent ev;
                ev.device = PointerDevice::Touch;
                ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                          : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                   : InputEventType::PointerMove;
                // Finger ids are arbitrary 64-bit values; keep them small and non-negative.
                ev.button = int(uint64_t(e.tfinger.fingerId) & 0x3FFFFFFF);
                // SDL gives finger positions as fractions of the window. On an 800 by 600 screen,
                // 0.25 and 0.25 become x 200 and 150 from the top, which is y 450.
                ev.position = fromTop(e.tfinger.x * float(Screen::width()), e.tfinger.y * float(sh));
                queue.Push(ev);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev;
                ev.type = InputEventType::Text;
                ev.text = e.text.text;
                queue.Push(ev);
                break;
            }
            case SDL_KEYDOWN: {
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // Checked before KeyOf, so the Return of an Alt+Enter toggles the window and isn't
                // queued as Enter too.
                if (e.key.keysym.sym == SDLK_F11 || (alt && e.key.keysym.sym == SDLK_RETURN)) {
                    SetFullscreen(!_fullscreen);
                    break;
                }
                InputKey k = KeyOf(e.key.keysym.sym);
                if (k == InputKey::None) break;
                InputEvent ev;
                ev.type = InputEventType::Key;
                ev.key = k;
                queue.Push(ev);
                break;
            }
            default:
                break;
        }
    }
    return !_quit;
}

void SdlWindowHost::WaitForEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    // With a null event pointer SDL leaves the event in its queue, where the next PumpEvents finds
    // it.
    if (SDL_WaitEventTimeout(nullptr, milliseconds) == 0) return;
}

// Converts the window surface, in whatever pixel format it has, to tightly packed RGBA. The result
// is an empty image if there is no surface or it can't be locked or converted.
Image SdlWindowHost::CaptureWindow() {
    SDL_Surface* surface = SDL_GetWindowSurface(_impl->window);
    if (!surface) return {};
    Image img(surface->w, surface->h, 4);
    if (SDL_LockSurface(surface) != 0) return {};
    int r = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), surface->w * 4);
    SDL_UnlockSurface(surface);
    if (r != 0) {
        Log::Error(std::string("[Window] cannot read the window back: ") + SDL_GetError());
        return {};
    }
    return img;
}

void SdlWindowHost::PresentRect(const Texture& frame, const RectInt& rect) {
    SDL_Surface* surface = SDL_GetWindowSurface(_impl->window);
    const int w = frame.width(), h = frame.height();
    // The partial path needs a cached frame and a surface of exactly this size, and a rect inside
    // the frame. Present handles the rest, including the frame after a scaled one, for which
    // shownW was set to 0.
    if (!surface || _impl->shownW != w || _impl->shownH != h || surface->w != w || surface->h != h ||
        rect.x < 0 || rect.y < 0 || rect.xMax() > w || rect.yMax() > h) {
        Present(frame);
        return;
    }
    if (rect.empty()) return;
    const size_t rowBytes = size_t(w) * 4, rectBytes = size_t(rect.width) * 4;
    // Our rows are bottom-up; the window's are top-down.
    const int top = h - rect.yMax();
    // In a frame 100 rows high, a rect at y 10 with height 20 has top 70: window row 70 takes
    // frame row 29 and row 89 takes row 10. The copy in `shown` has to be updated as well, because
    // Present compares the next frame with it.
    for (int y = top; y < top + rect.height; ++y)
        std::memcpy(_impl->shown.data() + size_t(y) * rowBytes + size_t(rect.x) * 4,
                    frame.row(h - 1 - y) + size_t(rect.x) * 4, rectBytes);
    if (SDL_LockSurface(surface) != 0) return;
    // Both pitches are those of the full rows, so the conversion steps over the pixels left and
    // right of the rect.
    int r = SDL_ConvertPixels(rect.width, rect.height, SDL_PIXELFORMAT_RGBA32,
                              _impl->shown.data() + size_t(top) * rowBytes + size_t(rect.x) * 4,
                              int(rowBytes), surface->format->format,
                              static_cast<uint8_t*>(surface->pixels) + size_t(top) * size_t(surface->pitch) +
                                  size_t(rect.x) * size_t(surface->format->BytesPerPixel),
                              surface->pitch);
    SDL_UnlockSurface(surface);
    if (r != 0) {
        Log::Error(std::string("[Window] cannot convert the frame: ") + SDL_GetError());
        return;
    }
    SDL_Rect band{rect.x, top, rect.width, rect.height};
    SDL_UpdateWindowSurfaceRects(_impl->window, &band, 1);
    ReportPresented();
}

void SdlWindowHost::ReportPresented() {
    if (onPresented) {
        // Event timestamps and SDL_GetTicks share one millisecond clock: a move stamped 1000 and
        // shown at 1016 reports 16.
        double ms = _impl->unshownMove ? double(SDL_GetTicks() - _impl->unshownMoveTicks) : -1.0;
        onPresented(ms);
    }
    // Cleared even when nobody listens, so the next held move starts a new measurement.
    _impl->unshownMove = false;
}

void SdlWindowHost::Present(const Texture& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(_impl->window);  // fetched again: a resize replaces it
    if (!surface) {
        Log::Error(std::string("[Window] no window surface: ") + SDL_GetError());
        return;
    }
    const int w = frame.width(), h = frame.height();
    const size_t rowBytes = size_t(w) * 4;
    // True when `shown` holds no frame of this size or the surface has another size. Every row
    // then counts as changed, since the pixels already in the window can't be relied on.
    bool whole = _impl->shownW != w || _impl->shownH != h || surface->w != w || surface->h != h;
    if (whole) {
        _impl->shown.assign(rowBytes * size_t(h), 0);
        _impl->shownW = w;
        _impl->shownH = h;
    }
    // Our rows are bottom-up; the window's are top-down. Find the band of rows that changed.
    int first = h, last = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = frame.row(h - 1 - y);
        uint8_t* dst = _impl->shown.data() + size_t(y) * rowBytes;
        if (!whole && std::memcmp(dst, src, rowBytes) == 0) continue;
        std::memcpy(dst, src, rowBytes);
        // Rows are visited from the top, so the first change fixes `first` and `last` follows the
        // newest one. Changes in rows 3 and 7 give a band of 5 rows, with the unchanged ones
        // between them uploaded too.
        first = std::min(first, y);
        last = y;
    }
    // An identical frame touches neither the window nor the listener, and a waiting move stays
    // pending until something visible changes.
    if (last < 0) return;
    if (surface->w == w && surface->h == h) {
        if (SDL_LockSurface(surface) != 0) return;
        int r = SDL_ConvertPixels(
            w, last - first + 1, SDL_PIXELFORMAT_RGBA32, _impl->shown.data() + size_t(first) * rowBytes,
            int(rowBytes), surface->format->format,
            static_cast<uint8_t*>(surface->pixels) + size_t(first) * size_t(surface->pitch), surface->pitch);
        SDL_UnlockSurface(surface);
        if (r != 0) {
            Log::Error(std::string("[Window] cannot convert the frame: ") + SDL_GetError());
            return;
        }
        SDL_Rect band{0, first, w, last - first + 1};
        SDL_UpdateWindowSurfaceRects(_impl->window, &band, 1);
        ReportPresented();
        return;
    }
    // The window was resized and the screen follows at the next frame: scale this one to fit.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(_impl->shown.data(), w, h, 32, int(rowBytes),
                                                             SDL_PIXELFORMAT_RGBA32);
    if (!source) return;
    SDL_BlitScaled(source, nullptr, surface, nullptr);
    // The surface only borrowed the pixels of `shown`, so freeing it leaves them in place.
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(_impl->window);
    _impl->shownW = 0;  // the next frame goes whole
}

}  // namespace Engine
