#pragma once
// The planner: a frame-driven sequencer of chains. A chain is a queue of steps, each step a
// collection of commands run side by side; the next step starts when every command of the
// current one has completed. The static `Planner` makes chains and, from a component on the
// hidden object "AsyncPlanner" (created with the first chain, kept across scene loads), runs one
// pass per frame over every live chain in creation order. Chains belong to layers (Loading,
// CutScene, Game) that can be paused and terminated as groups. A chain is an AsyncState, so
// routines and other chains can wait for it. Planner::Chain() hands out an AsyncChainHandle,
// which keeps the chain alive after the planner let go of it. The planner's state belongs to the
// current app. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/asyncs/AsyncState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Tavo::Core::Asyncs {

enum class AsyncLayer { None = 0, Loading = 1, CutScene = 2, Game = 4 };
enum class CommandAttributes { None = 0, InvokeOnTerminate = 1 };
enum class AsyncCommandResult { None = 0, Ok = 1, Exception = 2 };

class AsyncChain;

namespace Internal {

class AsyncCommand {
public:
    virtual ~AsyncCommand() = default;
    // For a command that never started, when its chain is terminated.
    virtual void ReportChainTerminated();
    // Does the command's work and returns the state to wait for.
    virtual std::shared_ptr<AsyncState> CallStart() = 0;
    // state = CallStart() (an empty chain when none), then the state's Start.
    void Start();

    std::shared_ptr<AsyncState> state;
    CommandAttributes attributes = CommandAttributes::None;
};

template <class... Args>
class AsyncCommandAction final : public AsyncCommand {
public:
    AsyncCommandAction(std::function<void(Args...)> command, CommandAttributes attrs, Args... args)
        : _command(std::move(command)), _args(std::move(args)...) {
        attributes = attrs;
    }
    std::shared_ptr<AsyncState> CallStart() override {
        if (_command) std::apply(_command, _args);
        return AsyncState::Empty();
    }

private:
    std::function<void(Args...)> _command;
    std::tuple<Args...> _args;
};

template <class... Args>
class AsyncCommandFunc final : public AsyncCommand {
public:
    AsyncCommandFunc(std::function<std::shared_ptr<AsyncState>(Args...)> command, Args... args)
        : _command(std::move(command)), _args(std::move(args)...) {}
    std::shared_ptr<AsyncState> CallStart() override {
        return _command ? std::apply(_command, _args) : nullptr;
    }

private:
    std::function<std::shared_ptr<AsyncState>(Args...)> _command;
    std::tuple<Args...> _args;
};

template <class T, class... Args>
class AsyncCommandTask final : public AsyncCommand {
public:
    AsyncCommandTask(std::function<Engine::Task<T>(Args...)> command, Args... args)
        : _command(std::move(command)), _args(std::move(args)...) {}
    std::shared_ptr<AsyncState> CallStart() override {
        if (!_command) return nullptr;
        return AsyncState::FromTask(std::apply(_command, _args));
    }

private:
    std::function<Engine::Task<T>(Args...)> _command;
    std::tuple<Args...> _args;
};

template <class... Args>
class AsyncCommandTween final : public AsyncCommand {
public:
    AsyncCommandTween(std::function<Engine::TweenPtr(Args...)> command, Args... args)
        : _command(std::move(command)), _args(std::move(args)...) {}
    std::shared_ptr<AsyncState> CallStart() override {
        if (!_command) return nullptr;
        return std::make_shared<AsyncStateTween>(std::apply(_command, _args));
    }

private:
    std::function<Engine::TweenPtr(Args...)> _command;
    std::tuple<Args...> _args;
};

class AsyncCommandState final : public AsyncCommand {
public:
    explicit AsyncCommandState(std::shared_ptr<AsyncState> s) : _state(std::move(s)) {}
    std::shared_ptr<AsyncState> CallStart() override { return _state; }

private:
    std::shared_ptr<AsyncState> _state;
};

// Plays a clip once on a source (a missing clip plays nothing) and waits while the source plays.
class AsyncCommandAudio final : public AsyncCommand {
public:
    AsyncCommandAudio(Engine::AudioSource* source, Engine::AudioClipPtr clip, float volume)
        : _source(source), _clip(std::move(clip)), _volume(volume) {}
    std::shared_ptr<AsyncState> CallStart() override;

private:
    Engine::Ref<Engine::AudioSource> _source;
    Engine::AudioClipPtr _clip;
    float _volume;
};

struct AsyncCommandCollection {
    std::vector<std::shared_ptr<AsyncCommand>> commands;
    bool isComplete() const { return commands.empty(); }
    AsyncCommandResult Start();
    AsyncCommandResult Update();
};

class AsyncCommandsQueue {
public:
    size_t Count() const { return _commands.size(); }
    void Enqueue(std::shared_ptr<AsyncCommandCollection> c) {
        _last = c;
        _commands.push_back(std::move(c));
    }
    std::shared_ptr<AsyncCommandCollection> Dequeue();
    const std::shared_ptr<AsyncCommandCollection>& Last() const { return _last; }
    void Clear() {
        _commands.clear();
        _last.reset();
    }

private:
    std::deque<std::shared_ptr<AsyncCommandCollection>> _commands;
    std::shared_ptr<AsyncCommandCollection> _last;
};

struct ChainLayer {
    int _chainsCount = 0;
    bool paused = false;
    Engine::Event<> OnStart;
    Engine::Event<> OnFinish;
    void Add(int delta);
};

class PlannerSynchronizationContext {
public:
    ChainLayer& GetLayer(AsyncLayer layer) { return _chainsLayers[int(layer)]; }
    const std::vector<std::shared_ptr<AsyncChain>>& chains() const { return _chains; }
    std::shared_ptr<AsyncChain> CreateChain();
    void Update();
    void TerminateChains(int mask);

private:
    std::vector<std::shared_ptr<AsyncChain>> _chains;
    ChainLayer _chainsLayers[5];
};

}  // namespace Internal

// The fluent commands of a chain, shared by the chain and its handle. `Self` names the type the
// calls return; its ChainTarget() is the chain they build.
template <class Self>
class ChainBuilder {
public:
    Self& AddCommand(std::shared_ptr<Internal::AsyncCommand> command);
    Self& JoinCommand(std::shared_ptr<Internal::AsyncCommand> command);
    Self& AddState(std::shared_ptr<AsyncState> state) {
        return AddCommand(std::make_shared<Internal::AsyncCommandState>(std::move(state)));
    }
    Self& JoinState(std::shared_ptr<AsyncState> state) {
        return JoinCommand(std::make_shared<Internal::AsyncCommandState>(std::move(state)));
    }

    Self& AddAction(std::function<void()> action, CommandAttributes attributes = CommandAttributes::None) {
        return AddCommand(std::make_shared<Internal::AsyncCommandAction<>>(std::move(action), attributes));
    }
    // The argument forms: one to three arguments stored in the command, passed when it runs.
    template <class A1>
    Self& AddAction(std::function<void(A1)> action, std::type_identity_t<A1> a1,
                    CommandAttributes attributes = CommandAttributes::None) {
        return AddCommand(
            std::make_shared<Internal::AsyncCommandAction<A1>>(std::move(action), attributes, std::move(a1)));
    }
    template <class A1, class A2>
    Self& AddAction(std::function<void(A1, A2)> action, std::type_identity_t<A1> a1,
                    std::type_identity_t<A2> a2, CommandAttributes attributes = CommandAttributes::None) {
        return AddCommand(std::make_shared<Internal::AsyncCommandAction<A1, A2>>(
            std::move(action), attributes, std::move(a1), std::move(a2)));
    }
    template <class A1, class A2, class A3>
    Self& AddAction(std::function<void(A1, A2, A3)> action, std::type_identity_t<A1> a1,
                    std::type_identity_t<A2> a2, std::type_identity_t<A3> a3,
                    CommandAttributes attributes = CommandAttributes::None) {
        return AddCommand(std::make_shared<Internal::AsyncCommandAction<A1, A2, A3>>(
            std::move(action), attributes, std::move(a1), std::move(a2), std::move(a3)));
    }
    template <class... Args>
    Self& AddFunc(std::function<std::shared_ptr<AsyncState>(Args...)> func, Args... args) {
        return AddCommand(std::make_shared<Internal::AsyncCommandFunc<Args...>>(std::move(func), args...));
    }
    template <class... Args>
    Self& JoinFunc(std::function<std::shared_ptr<AsyncState>(Args...)> func, Args... args) {
        return JoinCommand(std::make_shared<Internal::AsyncCommandFunc<Args...>>(std::move(func), args...));
    }
    template <class T, class... Args>
    Self& AddTask(std::function<Engine::Task<T>(Args...)> func, Args... args) {
        return AddCommand(std::make_shared<Internal::AsyncCommandTask<T, Args...>>(std::move(func), args...));
    }
    template <class T, class... Args>
    Self& JoinTask(std::function<Engine::Task<T>(Args...)> func, Args... args) {
        return JoinCommand(
            std::make_shared<Internal::AsyncCommandTask<T, Args...>>(std::move(func), args...));
    }
    Self& AddTimeout(float time) { return AddState(AsyncState::FromTimer(time)); }
    Self& JoinTimeout(float time) { return JoinState(AsyncState::FromTimer(time)); }
    Self& AddAwait(std::function<void(AsyncStateInfo&)> f) {
        return AddState(AsyncState::FromAwait(std::move(f)));
    }
    template <class T>
    Self& AddAwait(std::function<void(T, AsyncStateInfo&)> f, T args) {
        return AddState(AsyncState::FromAwait<T>(std::move(f), std::move(args)));
    }
    Self& JoinAwait(std::function<void(AsyncStateInfo&)> f) {
        return JoinState(AsyncState::FromAwait(std::move(f)));
    }
    Self& AddAsyncOperation(std::function<std::shared_ptr<Engine::AsyncOperation>()> f) {
        return AddState(AsyncState::FromAsyncOperation(std::move(f)));
    }
    template <class T>
    Self& AddAsyncOperation(std::function<std::shared_ptr<Engine::AsyncOperation>(T)> f, T args) {
        return AddState(AsyncState::FromAsyncOperation<T>(std::move(f), std::move(args)));
    }
    Self& JoinAsyncOperation(std::function<std::shared_ptr<Engine::AsyncOperation>()> f) {
        return JoinState(AsyncState::FromAsyncOperation(std::move(f)));
    }
    template <class T>
    Self& JoinAsyncOperation(std::function<std::shared_ptr<Engine::AsyncOperation>(T)> f, T args) {
        return JoinState(AsyncState::FromAsyncOperation<T>(std::move(f), std::move(args)));
    }
    Self& AddEmpty() { return AddState(AsyncState::Empty()); }
    Self& AddNever() { return AddState(AsyncState::Never()); }
    Self& AddFrameRoutine(Engine::Routine enumerator) {
        return AddState(std::make_shared<Internal::AsyncStateFrameRoutine>(std::move(enumerator)));
    }
    Self& AddFrameRoutine(Engine::WaitForEndOfFrame wait) {
        return AddState(std::make_shared<Internal::AsyncStateFrameRoutine>(wait));
    }
    Self& AddFrameRoutine(std::shared_ptr<Engine::AsyncOperation> operation) {
        return AddState(std::make_shared<Internal::AsyncStateFrameRoutine>(std::move(operation)));
    }
    Self& AddChain(std::shared_ptr<AsyncChain> chain);

    Self& WithId(std::string value);
    Self& AsCutScene() { return SetLayer(AsyncLayer::CutScene); }
    Self& SetLoadingLayer() { return SetLayer(AsyncLayer::Loading); }
    Self& SetLayer(AsyncLayer newLayer);

private:
    Self& self() { return static_cast<Self&>(*this); }
    AsyncChain& target() { return static_cast<Self&>(*this).ChainTarget(); }
};

class AsyncChain : public AsyncState, public ChainBuilder<AsyncChain> {
public:
    explicit AsyncChain(Internal::PlannerSynchronizationContext* context) : _context(context) {}

    void SetId(const std::string&) {}
    void CreateStackTrace() {}

    AsyncLayer layer() const { return _layer; }
    std::shared_ptr<AsyncChain> shared() { return std::static_pointer_cast<AsyncChain>(shared_from_this()); }

    // One planner step of the chain.
    AsyncCommandResult UpdateChain();
    void Update() override {}
    void Terminate() override;

    std::string id;
    std::string stackTraceString;

private:
    template <class>
    friend class ChainBuilder;
    friend class Internal::PlannerSynchronizationContext;
    AsyncChain& ChainTarget() { return *this; }
    void AppendStep(std::shared_ptr<Internal::AsyncCommand> command);
    void JoinLastStep(std::shared_ptr<Internal::AsyncCommand> command);
    void MoveToLayer(AsyncLayer newLayer);

    Internal::PlannerSynchronizationContext* _context;
    std::shared_ptr<Internal::AsyncCommandCollection> _actualCommand;
    Internal::AsyncCommandsQueue _commands;
    AsyncLayer _layer = AsyncLayer::Game;
};

// What the planner hands out: a shared handle that keeps its chain alive, so reading it after
// the chain's last pass (isComplete, onComplete) is safe. The fluent calls build the chain and
// return the handle. An empty handle throws InvalidOperationException on use.
class [[nodiscard]] AsyncChainHandle : public ChainBuilder<AsyncChainHandle> {
public:
    AsyncChainHandle() = default;
    explicit AsyncChainHandle(std::shared_ptr<AsyncChain> chain) : _chain(std::move(chain)) {}

    AsyncChain* operator->() const { return &checked(); }
    AsyncChain& operator*() const { return checked(); }
    AsyncChain* get() const { return _chain.get(); }
    const std::shared_ptr<AsyncChain>& shared() const { return _chain; }
    operator std::shared_ptr<AsyncChain>() const { return _chain; }
    operator std::shared_ptr<AsyncState>() const { return _chain; }
    explicit operator bool() const { return bool(_chain); }

    // An empty handle reads as a complete chain.
    bool isComplete() const { return !_chain || _chain->isComplete(); }
    AsyncLayer layer() const { return checked().layer(); }
    void Terminate() const {
        if (_chain) _chain->Terminate();
    }

private:
    template <class>
    friend class ChainBuilder;
    AsyncChain& ChainTarget() const { return checked(); }
    AsyncChain& checked() const;
    std::shared_ptr<AsyncChain> _chain;
};

template <class Self>
Self& ChainBuilder<Self>::AddCommand(std::shared_ptr<Internal::AsyncCommand> command) {
    target().AppendStep(std::move(command));
    return self();
}
template <class Self>
Self& ChainBuilder<Self>::JoinCommand(std::shared_ptr<Internal::AsyncCommand> command) {
    target().JoinLastStep(std::move(command));
    return self();
}
template <class Self>
Self& ChainBuilder<Self>::AddChain(std::shared_ptr<AsyncChain> chain) {
    return AddState(std::move(chain));
}
template <class Self>
Self& ChainBuilder<Self>::WithId(std::string value) {
    target().id = std::move(value);
    return self();
}
template <class Self>
Self& ChainBuilder<Self>::SetLayer(AsyncLayer newLayer) {
    target().MoveToLayer(newLayer);
    return self();
}

// Moves a chain to the Loading layer.
inline AsyncChain& AsLoading(AsyncChain& chain) { return chain.SetLoadingLayer(); }
inline AsyncChainHandle& AsLoading(AsyncChainHandle& chain) { return chain.SetLoadingLayer(); }

class PlannerComponent : public Engine::Component {
public:
    static constexpr const char* PlannerName = "AsyncPlanner";
    void Update() override;
    std::shared_ptr<Internal::PlannerSynchronizationContext> _context;
};

class Planner {
public:
    // A new chain in the Game layer (creating the "AsyncPlanner" object when missing).
    static AsyncChainHandle Chain();
    static AsyncChainHandle Timeout(float t) { return Chain().AddState(AsyncState::FromTimer(t)); }
    static AsyncChainHandle Empty() { return Chain().AddState(AsyncState::Empty()); }
    static void TerminateAll();
    static void TerminateCutScene();
    static void PauseCutScene();
    static void ResumeCutScene();
    static bool IsCutScenePause();
    static Engine::Event<>& OnStartCutScene();
    static Engine::Event<>& OnFinishCutScene();

    static Internal::PlannerSynchronizationContext& Context();
};

class FrameRoutinesExtension {
public:
    static AsyncChainHandle AsAsync(Engine::Routine enumerator) {
        return Planner::Chain().AddFrameRoutine(std::move(enumerator));
    }
    static AsyncChainHandle AsAsync(Engine::WaitForEndOfFrame wait) {
        return Planner::Chain().AddFrameRoutine(wait);
    }
    static AsyncChainHandle AsAsync(std::shared_ptr<Engine::AsyncOperation> op) {
        return Planner::Chain().AddFrameRoutine(std::move(op));
    }
};

class AudioExtensions {
public:
    // A new chain of one step that plays the clip once and completes when the source has stopped.
    static std::shared_ptr<AsyncState> PlayOneShotAsync(Engine::AudioSource* source,
                                                        Engine::AudioClipPtr clip, float volume = 1);
};

class TweenExtension {
public:
    template <class Self, class... Args>
    static Self& AddTween(ChainBuilder<Self>& chain, std::function<Engine::TweenPtr(Args...)> func,
                          Args... args) {
        return chain.AddCommand(
            std::make_shared<Internal::AsyncCommandTween<Args...>>(std::move(func), args...));
    }
    template <class Self, class... Args>
    static Self& JoinTween(ChainBuilder<Self>& chain, std::function<Engine::TweenPtr(Args...)> func,
                           Args... args) {
        return chain.JoinCommand(
            std::make_shared<Internal::AsyncCommandTween<Args...>>(std::move(func), args...));
    }
};

}  // namespace Tavo::Core::Asyncs
