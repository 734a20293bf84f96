/*
 * Shows and hides an object in one of two ways, chosen by `_usingAnimator`: through animator
 * states and parameters, or by switching and scaling a child group. Initialize finds the animator
 * and the group, and must run before the other methods, which otherwise log an error and do
 * nothing. Show and Hide act at once, while the async forms return a promise for the end of the
 * tween or the entry into an animator state.
 */
#include "components/objects/AnimatedObject.h"

#include "core/asyncs/AnimatorExtension.h"
#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Tavo::Core::Asyncs::Promise;

namespace {
// An already fulfilled promise, returned when an operation cannot run or has nothing to wait for,
// so that awaiting callers do not hang.
Promise<> Completed() {
    auto p = Promise<>::Create();
    p.SetResult();
    return p;
}
}  // namespace

void AnimatedObject::Initialize(std::span<const std::any> args) {
    BaseObject::Initialize(args);
    // Reset first, so a repeated Initialize does not keep a group that is no longer there. The
    // search covers direct children only and takes the first match.
    _groupTransform.reset();
    for (Engine::Transform* child : transform()->children())
        if (child->gameObject()->name() == kGroup) {
            _groupTransform = child;
            break;
        }
    _animator = GetComponent<Engine::Animator>();
    if (_usingAnimator) {
        if (_keepState && _animator) {
            _animator->keepAnimatorStateOnDisable = true;
            // A step of zero seconds evaluates the animator without advancing its time.
            _animator->Update(0.0f);
        }
    } else if (_groupTransform) {
        // Sets the same active flag and scale that Show and Hide leave behind, so the group starts
        // in one of their two end states.
        _groupTransform->gameObject()->SetActive(_initialVisible);
        _groupTransform->set_localScale(_initialVisible ? Engine::Vector3{1, 1, 1} : Engine::Vector3{});
    }
}

bool AnimatedObject::HasAnimator(const char* operation) {
    if (_animator) return true;
    Engine::Log::Error(std::string("[AnimatedObject] ") + name() + ": " + operation +
                           " needs an animator (was Initialize called?)",
                       this);
    return false;
}

bool AnimatedObject::HasGroup(const char* operation) {
    if (_groupTransform) return true;
    Engine::Log::Error(
        std::string("[AnimatedObject] ") + name() + ": " + operation + " needs a child \"Group\"", this);
    return false;
}

void AnimatedObject::Show() {
    if (_usingAnimator) {
        if (!HasAnimator("Show")) return;
        _animator->Play(kVisible, 0);
        // The parameter is set along with the direct jump to the state, so the two agree; Hide
        // does the same with false.
        _animator->SetBool(kVisible, true);
    } else if (HasGroup("Show")) {
        _groupTransform->gameObject()->SetActive(true);
        _groupTransform->set_localScale({1, 1, 1});
    }
}

void AnimatedObject::Hide() {
    if (_usingAnimator) {
        if (!HasAnimator("Hide")) return;
        _animator->Play(kHidden, 0);
        _animator->SetBool(kVisible, false);
    } else if (HasGroup("Hide")) {
        _groupTransform->gameObject()->SetActive(false);
        _groupTransform->set_localScale({});
    }
}

Promise<> AnimatedObject::ShowAsync(float duration) {
    // The animator path ignores `duration`: it sets the parameter and waits for the state to be
    // entered on layer 0, so the controller's transitions set the pace.
    if (_usingAnimator) return AnimatorBool(kVisible, true, kVisible, 0);
    if (!HasGroup("ShowAsync")) return Completed();
    _groupTransform->gameObject()->SetActive(true);
    // Starts from zero scale even if the group was already visible, so the tween runs its full
    // range each time.
    _groupTransform->set_localScale({});
    auto tween = Engine::Tweens::Scale(_groupTransform.get(), Engine::Vector3{1, 1, 1}, duration)
                     ->SetEase(Engine::Ease::OutBack);
    return Tavo::Core::Asyncs::TweenPromiseExtension::ToPromise(tween);
}

Promise<> AnimatedObject::HideAsync(float duration) {
    if (_usingAnimator) return AnimatorBool(kVisible, false, kHidden, 0);
    if (!HasGroup("HideAsync")) return Completed();
    // The group must be active and at full size for the shrinking to be seen; it is switched off
    // only when the tween completes.
    _groupTransform->gameObject()->SetActive(true);
    _groupTransform->set_localScale({1, 1, 1});
    // The callback holds the group weakly and not this object, so it stays valid if either is
    // destroyed during the tween.
    Engine::Ref<Engine::Transform> group = _groupTransform;
    // The own completion step goes on before the promise's, so the group is off when it completes.
    auto tween = Engine::Tweens::Scale(_groupTransform.get(), Engine::Vector3{}, duration)
                     ->SetEase(Engine::Ease::InBack)
                     ->SetOnComplete([group] {
                         if (group) group->gameObject()->SetActive(false);
                     });
    return Tavo::Core::Asyncs::TweenPromiseExtension::ToPromise(tween);
}

// An empty state name means no waiting: the promise is already complete. The animator is not
// checked here, so callers must pass HasAnimator first.
Promise<> AnimatedObject::WaitState(const std::string& waitState, int layer) {
    if (waitState.empty()) return Completed();
    return Tavo::Core::Asyncs::AnimatorExtension::WaitStateEnterAsync(_animator.get(), waitState, layer);
}

Promise<> AnimatedObject::AnimatorTrigger(std::string name, std::string waitState, int layer) {
    if (!HasAnimator("AnimatorTrigger")) return Completed();
    // The parameter is changed before the wait starts, here and in the three methods below, since
    // the change is what may lead the animator into the awaited state.
    _animator->SetTrigger(name);
    return WaitState(waitState, layer);
}

// ShowAsync and HideAsync also come through here, with the same parameter set to true or false and
// a different state to wait for.
Promise<> AnimatedObject::AnimatorBool(std::string name, bool val, std::string waitState, int layer) {
    if (!HasAnimator("AnimatorBool")) return Completed();
    _animator->SetBool(name, val);
    return WaitState(waitState, layer);
}

Promise<> AnimatedObject::AnimatorInteger(std::string name, int val, std::string waitState, int layer) {
    if (!HasAnimator("AnimatorInteger")) return Completed();
    _animator->SetInteger(name, val);
    return WaitState(waitState, layer);
}

Promise<> AnimatedObject::AnimatorFloat(std::string name, float val, std::string waitState, int layer) {
    if (!HasAnimator("AnimatorFloat")) return Completed();
    _animator->SetFloat(name, val);
    return WaitState(waitState, layer);
}

}  // namespace Pigmo::Minigames::Components
