#pragma once
// A BaseObject that shows and hides, either through the animator on its object (a bool "Visible"
// and states "Visible" and "Hidden" on layer 0) or, in scale mode, by scaling its direct child
// "Group" between zero and full size (OutBack in, InBack out). Each has an immediate and an
// awaitable form; the awaitable animator form completes when the animator enters the state
// (being in it already does not count). The Animator* operations set a parameter and, given a
// wait state, complete when the animator changes into it. Without the animator or the "Group"
// the object needs, a show or hide logs one error and completes at once.
// Designer fields: `_keepState`, `_usingAnimator`, `_initialVisible`; `_id` and `_index` are the
// owner's.

#include <string>

#include "components/objects/BaseObject.h"
#include "core/asyncs/Promise.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Components {

class AnimatedObject : public BaseObject {
public:
    int _id = 0;
    int _index = 0;
    bool _keepState = true;
    bool _usingAnimator = true;
    bool _initialVisible = false;

    static constexpr const char* kGroup = "Group";
    static constexpr const char* kVisible = "Visible";
    static constexpr const char* kHidden = "Hidden";

    int ID() const { return _id; }
    void SetID(int id) { _id = id; }
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    bool InitialVisible() const { return _initialVisible; }
    void SetInitialVisible(bool v) { _initialVisible = v; }
    Engine::Animator* Animator() const { return _animator.get(); }
    Engine::Transform* GroupTransform() const { return _groupTransform.get(); }

    // Caches "Group" and the animator; applies the animator's state or the initial visibility.
    void Initialize(std::span<const std::any> args) override;
    virtual void Show();
    virtual void Hide();
    // `duration` (seconds) is used in scale mode only.
    virtual Tavo::Core::Asyncs::Promise<> ShowAsync(float duration);
    virtual Tavo::Core::Asyncs::Promise<> HideAsync(float duration);

    // An empty `waitState` completes at once.
    Tavo::Core::Asyncs::Promise<> AnimatorTrigger(std::string name, std::string waitState, int layer);
    Tavo::Core::Asyncs::Promise<> AnimatorBool(std::string name, bool val, std::string waitState, int layer);
    Tavo::Core::Asyncs::Promise<> AnimatorInteger(std::string name, int val, std::string waitState,
                                                  int layer);
    Tavo::Core::Asyncs::Promise<> AnimatorFloat(std::string name, float val, std::string waitState,
                                                int layer);

private:
    Tavo::Core::Asyncs::Promise<> WaitState(const std::string& waitState, int layer);
    bool HasAnimator(const char* operation);
    bool HasGroup(const char* operation);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Transform> _groupTransform;
};

}  // namespace Pigmo::Minigames::Components
