#include "core/asyncs/UIPromise.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/asyncs/PromiseMethodBuilder.h"

namespace Tavo::Core::Asyncs::UI {

using Engine::UI::Button;

namespace {

// The first click wins. A wait that is over (completed, or terminated and not yet reclaimed) can
// still be reached by a raise already under way; it ignores the click.
void Deliver(const PromiseCompletionSource<Button*>& source, const Engine::Ref<Button>& button) {
    auto promise = source.promise();
    if (promise.IsCompleted() || promise.IsTerminated()) return;
    source.SetResult(button.get());
}

}  // namespace

PromiseButtonListener::PromiseButtonListener(Button* button,
                                             PromiseCompletionSource<Button*> completionSource)
    : _button(button), _completionSource(std::move(completionSource)) {
    // The handler holds its own copies, not this listener: it can outlive the listener inside a
    // raise that had already taken its snapshot.
    _connection =
        button->onClick.AddListener([source = _completionSource, ref = _button] { Deliver(source, ref); });
}

PromiseButtonListener::PromiseButtonListener(PromiseButtonListener&& o) noexcept
    : _button(std::move(o._button)),
      _completionSource(std::move(o._completionSource)),
      _connection(std::exchange(o._connection, {})) {}

PromiseButtonListener& PromiseButtonListener::operator=(PromiseButtonListener&& o) noexcept {
    if (this != &o) {
        Dispose();
        _button = std::move(o._button);
        _completionSource = std::move(o._completionSource);
        _connection = std::exchange(o._connection, {});
    }
    return *this;
}

void PromiseButtonListener::OnClick() const {
    if (_connection) Deliver(_completionSource, _button);
}

void PromiseButtonListener::Dispose() {
    auto connection = std::exchange(_connection, {});
    if (!connection) return;
    if (Button* b = _button.get()) b->onClick.RemoveListener(connection);
}

Promise<> ButtonExtension::WaitClickAsync(Button* button) {
    if (!Engine::IsAlive(button))
        throw std::invalid_argument("ButtonExtension.WaitClickAsync: the button is null or destroyed");
    auto source = PromiseCompletionSource<Button*>::Create();
    PromiseButtonListener listener(button, source);
    co_await source.promise();
    listener.Dispose();
}

Promise<Button*> UIPromise::WaitClickAsync(std::vector<Button*> buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!Engine::IsAlive(buttons[i]))
            throw std::invalid_argument("UIPromise.WaitClickAsync: button " + std::to_string(i) +
                                        " is null or destroyed");
    if (buttons.empty()) co_return nullptr;
    auto source = PromiseCompletionSource<Button*>::Create();
    std::vector<PromiseButtonListener> listeners;
    listeners.reserve(buttons.size());
    for (Button* b : buttons) listeners.emplace_back(b, source);
    Button* clicked = co_await source.promise();
    for (auto& l : listeners) l.Dispose();
    co_return clicked;
}

}  // namespace Tavo::Core::Asyncs::UI
