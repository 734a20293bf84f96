#pragma once
// Waiting for clicks on UI buttons.
//   co_await ButtonExtension::WaitClickAsync(playButton);
//   auto* chosen = co_await UIPromise::WaitClickAsync({yesButton, noButton});
// The waiting routine resumes inside the click handling of the first click. The listeners live
// in the wait's routine frame, so they leave the buttons when the wait ends in any way: after the
// click, or when the wait is terminated and its frame reclaimed (at the next run of posted work).
// A null or destroyed button fails the wait with std::invalid_argument; no buttons at all
// complete at once with none.

#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"  // before Selectable.h, whose Graphic.h needs it complete
#include "engine/ui/Selectable.h"

namespace Tavo::Core::Asyncs::UI {

// Sets the source's result to the button at a click, while it listens. Dispose (or destruction)
// removes it from the click event; a button destroyed meanwhile is not touched.
class PromiseButtonListener {
public:
    PromiseButtonListener(Engine::UI::Button* button,
                          PromiseCompletionSource<Engine::UI::Button*> completionSource);
    PromiseButtonListener(PromiseButtonListener&& o) noexcept;
    PromiseButtonListener& operator=(PromiseButtonListener&& o) noexcept;
    PromiseButtonListener(const PromiseButtonListener&) = delete;
    PromiseButtonListener& operator=(const PromiseButtonListener&) = delete;
    ~PromiseButtonListener() { Dispose(); }

    void OnClick() const;
    void Dispose();
    bool listening() const { return bool(_connection); }

private:
    Engine::Ref<Engine::UI::Button> _button;
    PromiseCompletionSource<Engine::UI::Button*> _completionSource;
    Engine::EventConnection _connection;
};

class ButtonExtension {
public:
    // Completes at the button's next click.
    static Promise<> WaitClickAsync(Engine::UI::Button* button);
};

class UIPromise {
public:
    // Completes with the button clicked first; later clicks do nothing.
    static Promise<Engine::UI::Button*> WaitClickAsync(std::vector<Engine::UI::Button*> buttons);
};

}  // namespace Tavo::Core::Asyncs::UI
