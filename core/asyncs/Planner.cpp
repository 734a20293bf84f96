/*
 * Runs chains of asynchronous steps, driven by one component's update. The context walks its
 * chains, skips those in a paused layer, and lets each take a step off its queue, start the step's
 * commands together and update their states until the step is empty; the next step then follows in
 * the same pass. An exception from a command's start or update is logged and ends its chain. Each
 * layer counts its chains, which drives its start and finish events.
 */
#include "core/asyncs/Planner.h"

#include "core/asyncs/Exceptions.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core::Asyncs {

namespace {
std::string What(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

namespace Internal {

// For commands still queued when the chain ends. One marked InvokeOnTerminate is started for its
// effect alone: its state is dropped and not updated. A throw is logged here so that Terminate
// goes on to the remaining commands.
void AsyncCommand::ReportChainTerminated() {
    if (attributes == CommandAttributes::InvokeOnTerminate) {
        try {
            (void)CallStart();
        } catch (...) {
            Engine::Log::Error(What(std::current_exception()));
        }
        return;
    }
    if (state) state->ReportTerminate();
}

void AsyncCommand::Start() {
    state = CallStart();
    if (!state) state = Planner::Empty().shared();
    state->Start();
}

std::shared_ptr<AsyncState> AsyncCommandAudio::CallStart() {
    auto* source = _source.get();
    if (!source) {
        Engine::Log::Error("PlayOneShotAsync: the audio source is missing");
        return AsyncState::Empty();
    }
    if (_clip) source->PlayOneShot(_clip, _volume);
    return std::make_shared<AsyncStateAudioSource>(source);
}

AsyncCommandResult AsyncCommandCollection::Start() {
    auto result = AsyncCommandResult::Ok;
    auto list = commands;  // a command's start may terminate the chain and empty the list
    for (auto& c : list) {
        try {
            c->Start();
        } catch (...) {
            Engine::Log::Error(What(std::current_exception()));
            // The failed command leaves the list while the others still start; the Exception
            // result then ends the chain.
            std::erase(commands, c);
            result = AsyncCommandResult::Exception;
        }
    }
    return result;
}

AsyncCommandResult AsyncCommandCollection::Update() {
    // Walked by index, without a copy (this runs every pass): an update may terminate the chain,
    // which empties the list, or add commands beside it.
    auto result = AsyncCommandResult::Ok;
    for (size_t i = 0; i < commands.size();) {
        auto c = commands[i];
        if (c->state) {
            try {
                c->state->Update();
            } catch (...) {
                Engine::Log::Error(What(std::current_exception()));
                std::erase(commands, c);
                result = AsyncCommandResult::Exception;
                // The index stays put: with a, b, c and b failing at 1, the erase moves c to 1.
                continue;
            }
        }
        if (i < commands.size() && commands[i] == c) ++i;
    }
    return result;
}

// The queue must not be empty, so callers test Count first. Clearing _last with the final step
// makes a later JoinLastStep open a new step instead of reaching one already taken.
std::shared_ptr<AsyncCommandCollection> AsyncCommandsQueue::Dequeue() {
    auto c = std::move(_commands.front());
    _commands.pop_front();
    if (_commands.empty()) _last.reset();
    return c;
}

// Events are raised only at the edges: counts 0, 1, 2, 1, 0 give one OnStart and one OnFinish. A
// delta other than 1 or -1 could jump past an edge silently.
void ChainLayer::Add(int delta) {
    int previous = _chainsCount;
    _chainsCount += delta;
    if (previous == 0 && _chainsCount == 1)
        OnStart.Raise();
    else if (previous == 1 && _chainsCount == 0)
        OnFinish.Raise();
}

std::shared_ptr<AsyncChain> PlannerSynchronizationContext::CreateChain() {
    auto chain = std::make_shared<AsyncChain>(this);
    GetLayer(AsyncLayer::Game).Add(1);
    _chains.push_back(chain);
    return chain;
}

void PlannerSynchronizationContext::Update() {
    for (size_t i = 0; i < _chains.size();) {
        auto chain = _chains[i];
        if (GetLayer(chain->_layer).paused) {
            ++i;
            continue;
        }
        auto r = chain->UpdateChain();
        if (r == AsyncCommandResult::Exception)
            Engine::Log::Info("Cain '" + chain->id + "' finished terminated with exception");
        else if (r == AsyncCommandResult::Ok && !chain->isComplete()) {
            ++i;
            continue;
        }
        // Finish: the chain leaves the list before its handlers run, so a handler that makes a
        // new chain sees a consistent list.
        auto at = std::find(_chains.begin(), _chains.end(), chain);
        if (at != _chains.end()) _chains.erase(at);
        chain->ReportComplete();
        // Released after the handlers: if one puts a new chain in this layer, the count goes 1, 2,
        // 1 and OnFinish is not raised.
        GetLayer(chain->_layer).Add(-1);
    }
}

void PlannerSynchronizationContext::TerminateChains(int mask) {
    // Terminating can run command code that creates chains; the copy keeps the walk valid and
    // leaves those out.
    auto chains = _chains;
    for (auto& c : chains)
        if ((int(c->_layer) & ~mask) == 0) c->Terminate();
}

}  // namespace Internal

void AsyncChain::AppendStep(std::shared_ptr<Internal::AsyncCommand> command) {
    auto step = std::make_shared<Internal::AsyncCommandCollection>();
    step->commands.push_back(std::move(command));
    _commands.Enqueue(std::move(step));
}

// Commands of one step run side by side. With nothing queued, even while a step runs, the command
// gets a step of its own.
void AsyncChain::JoinLastStep(std::shared_ptr<Internal::AsyncCommand> command) {
    if (!_commands.Last()) return AppendStep(std::move(command));
    _commands.Last()->commands.push_back(std::move(command));
}

void AsyncChain::MoveToLayer(AsyncLayer newLayer) {
    if (newLayer == _layer) return;
    auto old = _layer;
    _layer = newLayer;
    // Counting in before counting out raises the new layer's OnStart ahead of the old one's
    // OnFinish, and handlers already see the new _layer.
    _context->GetLayer(newLayer).Add(1);
    _context->GetLayer(old).Add(-1);
}

AsyncChain& AsyncChainHandle::checked() const {
    if (!_chain) throw InvalidOperationException("AsyncChainHandle: the handle is empty (no chain)");
    return *_chain;
}

AsyncCommandResult AsyncChain::UpdateChain() {
    auto keep = shared_from_this();
    for (;;) {
        if (!_actualCommand) {
            // A chain with an empty queue here is complete, so a new chain needs its commands
            // before its first update.
            set_isComplete(_commands.Count() == 0);
            if (_commands.Count() == 0) return AsyncCommandResult::Ok;
            _actualCommand = _commands.Dequeue();
            auto started = _actualCommand->Start();
            if (started != AsyncCommandResult::Ok) return started;
            if (!_actualCommand) return AsyncCommandResult::Ok;  // a command terminated this chain
        }
        auto step = _actualCommand;
        // The completion loop below passes over commands without a state, so one left in would
        // keep the step from ever emptying.
        std::erase_if(step->commands, [](const auto& c) { return !c->state; });
        auto result = step->Update();
        for (size_t i = 0; i < step->commands.size();) {
            auto c = step->commands[i];
            if (!c->state || !c->state->isComplete()) {
                ++i;
                continue;
            }
            c->state->ReportComplete();
            if (i < step->commands.size() && step->commands[i] == c)
                step->commands.erase(step->commands.begin() + i);
            else
                std::erase(step->commands, c), i = 0;  // a handler changed the list: rescan
        }
        if (_actualCommand != step) return result;  // terminated from inside its own step
        // Checked after the completions, so commands that finished in a pass where another failed
        // still report.
        if (result != AsyncCommandResult::Ok) return result;
        if (!step->commands.empty()) return AsyncCommandResult::Ok;
        _actualCommand.reset();
    }
}

// Running commands have their states terminated; queued ones only get ReportChainTerminated. The
// current step is detached first, so a nested call does not terminate it twice. The chain stays in
// the context's list until a later update finds nothing left and completes it.
void AsyncChain::Terminate() {
    if (auto step = std::exchange(_actualCommand, nullptr)) {
        auto list = std::move(step->commands);
        step->commands.clear();
        for (auto& c : list)
            if (c->state) c->state->Terminate();
    }
    while (_commands.Count() > 0) {
        auto step = _commands.Dequeue();
        for (auto& c : step->commands) c->ReportChainTerminated();
    }
    _commands.Clear();
}

std::shared_ptr<AsyncState> AudioExtensions::PlayOneShotAsync(Engine::AudioSource* source,
                                                              Engine::AudioClipPtr clip, float volume) {
    auto chain = Planner::Chain();
    chain.AddCommand(std::make_shared<Internal::AsyncCommandAudio>(source, std::move(clip), volume));
    return chain.shared();
}

void PlannerComponent::Update() {
    if (_context) _context->Update();
}

namespace {
// The planner of one app: its chains and its hidden component.
struct PlannerHolder {
    Engine::Ref<PlannerComponent> instance;
    std::shared_ptr<Internal::PlannerSynchronizationContext> context =
        std::make_shared<Internal::PlannerSynchronizationContext>();
};
PlannerHolder& Holder() {
    return *Engine::App::Current().System<PlannerHolder>([] { return std::make_shared<PlannerHolder>(); });
}
void EnsureComponent() {
    auto& h = Holder();
    if (h.instance) return;
    auto* object = Engine::GameObject::Create(PlannerComponent::PlannerName);
    // Without this a scene load would destroy the object, and the chains would stop updating.
    Engine::DontDestroyOnLoad(object);
    auto* component = object->AddComponent<PlannerComponent>();
    component->_context = h.context;
    h.instance = component;
}
}  // namespace

Internal::PlannerSynchronizationContext& Planner::Context() { return *Holder().context; }

AsyncChainHandle Planner::Chain() {
    EnsureComponent();
    return AsyncChainHandle(Holder().context->CreateChain());
}

void Planner::TerminateAll() { Context().TerminateChains(int(AsyncLayer::CutScene) | int(AsyncLayer::Game)); }
void Planner::TerminateCutScene() { Context().TerminateChains(int(AsyncLayer::CutScene)); }
// A paused layer gets no chain updates, so cut-scene chains terminated during a pause complete,
// and OnFinish follows, only after ResumeCutScene.
void Planner::PauseCutScene() { Context().GetLayer(AsyncLayer::CutScene).paused = true; }
void Planner::ResumeCutScene() { Context().GetLayer(AsyncLayer::CutScene).paused = false; }
bool Planner::IsCutScenePause() { return Context().GetLayer(AsyncLayer::CutScene).paused; }
Engine::Event<>& Planner::OnStartCutScene() { return Context().GetLayer(AsyncLayer::CutScene).OnStart; }
Engine::Event<>& Planner::OnFinishCutScene() { return Context().GetLayer(AsyncLayer::CutScene).OnFinish; }

}  // namespace Tavo::Core::Asyncs
