#pragma once
// Disposable handles and groups. IDisposable stands for the runtime's disposable interface.
// Disposables holds shared handles and disposes each once, in the order added, then forgets
// them. DisposeInstance reports only its first disposal. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace Tavo::Core {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class IDisposables {
public:
    virtual ~IDisposables() = default;
    virtual void AddDisposable(std::shared_ptr<IDisposable> item) = 0;
};

class Disposables final : public IDisposable, public IDisposables {
public:
    // Returns the item; it joins the group when it is disposable and not there yet.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> item) {
        if constexpr (std::is_convertible_v<T*, IDisposable*>)
            AddDisposable(item);
        else if constexpr (std::is_polymorphic_v<T>)
            AddDisposable(std::dynamic_pointer_cast<IDisposable>(item));
        return item;
    }
    void AddDisposable(std::shared_ptr<IDisposable> item) override;
    void Dispose() override;
    size_t size() const { return disposables.size(); }

    std::vector<std::shared_ptr<IDisposable>> disposables;
};

class DisposableCallback final : public IDisposable {
public:
    explicit DisposableCallback(std::function<void()> callback) : dispose(std::move(callback)) {}
    // Runs the callback at every disposal.
    void Dispose() override {
        if (dispose) dispose();
    }

    std::function<void()> dispose;
};

class DisposeInstance final : public IDisposable {
public:
    // Raises `disposed`, then drops every subscriber.
    void Dispose() override;

    Engine::Event<DisposeInstance&> disposed;
};

}  // namespace Tavo::Core
