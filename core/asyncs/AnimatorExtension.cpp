/*
 * Turns waits on animator states into promises. The public wait functions check the animator,
 * reduce a state name to its hash and start Wait with the matching source type; Wait hands the
 * source to the proxy on the animator's own object, which completes it. SetTriggerAsync is built
 * from two such finish waits in a row.
 */
#include "core/asyncs/AnimatorExtension.h"

#include <stdexcept>

#include "core/asyncs/TavoAsyncAnimatorProxy.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core::Asyncs {

namespace {

// The wait functions are not coroutines themselves, so for them this throws straight to the
// caller, before any promise exists.
Engine::Animator* Checked(Engine::Animator* a, const char* op) {
    if (!Engine::IsAlive(a))
        throw std::invalid_argument(std::string("AnimatorExtension.") + op +
                                    ": animator is null or destroyed");
    return a;
}

// The sources take layer before hash, the reverse of this parameter list. Both are ints, so a swap
// would compile unnoticed.
template <class Source>
Promise<> Wait(Engine::Animator* animator, int hash, int layer) {
    auto* proxy = animator->gameObject()->GetOrAddComponent<TavoAsyncAnimatorProxy>();
    co_await proxy->AddPromise(std::make_shared<Source>(animator, layer, hash));
}

}  // namespace

Promise<> AnimatorExtension::WaitStateAsync(Engine::Animator* a, std::string name, int layer) {
    return Wait<AnimatorWaitStatePromiseSource>(Checked(a, "WaitStateAsync"),
                                                Engine::Animator::StringToHash(name), layer);
}
Promise<> AnimatorExtension::WaitStateAsync(Engine::Animator* a, int hash, int layer) {
    return Wait<AnimatorWaitStatePromiseSource>(Checked(a, "WaitStateAsync"), hash, layer);
}
Promise<> AnimatorExtension::WaitStateEnterAsync(Engine::Animator* a, std::string name, int layer) {
    return Wait<AnimatorWaitEnterStatePromiseSource>(Checked(a, "WaitStateEnterAsync"),
                                                     Engine::Animator::StringToHash(name), layer);
}
Promise<> AnimatorExtension::WaitStateEnterAsync(Engine::Animator* a, int hash, int layer) {
    return Wait<AnimatorWaitEnterStatePromiseSource>(Checked(a, "WaitStateEnterAsync"), hash, layer);
}
Promise<> AnimatorExtension::WaitStateFinishAsync(Engine::Animator* a, std::string name, int layer) {
    return Wait<AnimatorWaitFinishStatePromiseSource>(Checked(a, "WaitStateFinishAsync"),
                                                      Engine::Animator::StringToHash(name), layer);
}
Promise<> AnimatorExtension::WaitStateFinishAsync(Engine::Animator* a, int hash, int layer) {
    return Wait<AnimatorWaitFinishStatePromiseSource>(Checked(a, "WaitStateFinishAsync"), hash, layer);
}

Promise<> AnimatorExtension::SetTriggerAsync(Engine::Animator* a, std::string trigger, int layer) {
    Checked(a, "SetTriggerAsync");
    // The animator may be destroyed during the first wait; the raw pointer would not show that,
    // while this reference then tests as empty.
    Engine::Ref<Engine::Animator> animator(a);
    // Read before the trigger is set, so that it names the state being left. Going from Idle
    // through Open back to Idle, the first wait ends when Idle is left and the second when Open is
    // left.
    int before = a->GetCurrentAnimatorStateInfo(layer).fullPathHash;
    a->SetTrigger(trigger);
    co_await WaitStateFinishAsync(a, before, layer);
    // A destroyed animator ends the sequence as a normal completion, not as an error.
    if (!animator) co_return;
    int after = animator->GetCurrentAnimatorStateInfo(layer).fullPathHash;
    co_await WaitStateFinishAsync(animator.get(), after, layer);
}

}  // namespace Tavo::Core::Asyncs
