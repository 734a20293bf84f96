#pragma once
// A component that hands out one scene-surviving instance of T per type, made from a designer-set
// template on first use and made again after it is destroyed. The two-argument form gives the new
// instance its designer arguments before it is marked to survive scene loads.

#include "engine/app/App.h"
#include "engine/scene/Component.h"

namespace Tavo::Core::Patterns {

template <class TArgs>
class ISingletonBinderAgs {
public:
    virtual ~ISingletonBinderAgs() = default;
    virtual void SetArgs(const TArgs& args) = 0;
};

namespace Detail {
template <class T>
T* InstantiatePrototype(const Engine::Template& prototype) {
    Engine::GameObject* object = Engine::App::Current().Instantiate(prototype, nullptr);
    return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace Detail

template <class T, class... TArgs>
class SingletonBinder;

template <class T>
class SingletonBinder<T> : public Engine::Component {
public:
    Engine::Template _prototype;

    T* instance() {
        if (T* live = _instance.get()) return live;
        T* made = Detail::InstantiatePrototype<T>(_prototype);
        if (made) Engine::DontDestroyOnLoad(made->gameObject());
        _instance = made;
        return made;
    }

private:
    inline static Engine::Ref<T> _instance;
};

template <class T, class TArgs>
class SingletonBinder<T, TArgs> : public Engine::Component {
public:
    Engine::Template _prototype;
    TArgs _args{};

    T* instance() {
        if (T* live = _instance.get()) return live;
        T* made = Detail::InstantiatePrototype<T>(_prototype);
        if (made) {
            if (auto* receiver = dynamic_cast<ISingletonBinderAgs<TArgs>*>(made)) receiver->SetArgs(_args);
            Engine::DontDestroyOnLoad(made->gameObject());
        }
        _instance = made;
        return made;
    }

private:
    inline static Engine::Ref<T> _instance;
};

}  // namespace Tavo::Core::Patterns
