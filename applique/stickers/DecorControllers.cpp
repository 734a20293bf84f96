/*
 * Runs a sticker's look through a drag, both for the copy in the palette and for the one on the
 * picture. Each Initialize collects the child renderers and animations that the later handlers
 * loop over, so it must run first. A drag start raises the draw order by a fixed boost, and one
 * matching cancel or complete must take it off again. Facing is held in the sign of the scale
 * child's x, which also decides the idle animation of a placed sticker and the direction a palette
 * copy grows in.
 */
#include "applique/stickers/DecorControllers.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
// Wraps the results in Ref, and the users test each entry for null before touching it.
template <class T>
std::vector<Engine::Ref<T>> Find(const Engine::Component* c) {
    std::vector<Engine::Ref<T>> out;
    for (T* item : c->gameObject()->GetComponentsInChildren<T>()) out.emplace_back(item);
    return out;
}

// Negates x about the collider's own origin, so a second call restores the outline. Needed because
// the collider is not turned by a scale set on a child.
void MirrorCollider(Engine::PolygonCollider2D* collider) {
    if (!collider || collider->pathCount() == 0) return;
    std::vector<Engine::Vector2> points = collider->points();
    for (auto& p : points) p.x = -p.x;
    collider->set_points(std::move(points));
}

// Plays `name` looping on track 0 from the start, when the skeleton has it.
Engine::TrackEntry* StartIdle(Engine::SkeletonAnimation* s, const std::string& name) {
    // Null when there is no skeleton or no animation state yet; callers must test the entry before
    // using it.
    if (!s || !s->state()) return nullptr;
    return s->state()->SetAnimation(0, name, true);
}

// A skeleton here is its own renderer: "disabled" means held still (no time passes), never
// undrawn, so a palette sticker keeps showing its pose.
void SetRunning(Engine::SkeletonAnimation* s, bool on) {
    if (s) s->timeScale = on ? 1.0f : 0.0f;
}

// Applies the current pose and holds it.
void PoseOnce(Engine::SkeletonAnimation* s) {
    if (!s) return;
    SetRunning(s, true);
    // A step of zero puts the track's present pose on the skeleton without moving its time on.
    s->Update(0);
    SetRunning(s, false);
}
}  // namespace

// --- placed sticker ---

void DecorDragController::Initialize(std::span<const std::any>) {
    _skeletonAnimations = Find<Engine::SkeletonAnimation>(this);
    _animators = Find<Engine::Animator>(this);
    _sortingGroup = GetComponent<Engine::SortingGroup>();
    _polygonCollider2D = GetComponent<Engine::PolygonCollider2D>();
    for (auto& s : _skeletonAnimations) {
        if (!s) continue;
        // Must come before StartIdle, which does nothing while the skeleton has no state.
        s->Initialize(false);
        StartIdle(s.get(), GetAnimName());
    }
    for (auto& a : _animators)
        if (a) a->set_enabled(true);
}

// The mirrored animation needs both a negative x and `_idle1Available`; with the flag left false,
// a mirrored sticker plays "idle" too.
std::string DecorDragController::GetAnimName() const {
    if (auto* t = _scaleTransform.get(); t && t->localScale().x < 0 && _idle1Available) return kIdleMirrored;
    return kIdle;
}

void DecorDragController::SetAnimation(const std::string& name) {
    for (auto& s : _skeletonAnimations) StartIdle(s.get(), name);
}

// The boost is relative, so stickers keep their own order: 3 becomes 53 and returns to 3 at the
// end of the drag. Disabled animators hold their pose meanwhile.
void DecorDragController::OnPointerBeginDrag() {
    SetSortingOrder(SortingOrder() + _sortingOrderBoost);
    SetAnimation(kIdleHeld);
    for (auto& a : _animators)
        if (a) a->set_enabled(false);
}

void DecorDragController::OnPointerDragCancel(bool) {
    SetSortingOrder(SortingOrder() - _sortingOrderBoost);
    // Chosen by facing again, because the scale child may be mirrored.
    SetAnimation(GetAnimName());
    for (auto& a : _animators)
        if (a) a->set_enabled(true);
}

void DecorDragController::OnPointerDragComplete(Components::ICollider2D_Drop*) {
    SetSortingOrder(SortingOrder() - _sortingOrderBoost);
    SetAnimation(kIdle);
    for (auto& a : _animators)
        if (a) a->set_enabled(true);
}

void DecorDragController::SetSortingOrder(int sortOrder) {
    if (auto* g = _sortingGroup.get()) g->set_sortingOrder(sortOrder);
}

// Reads 0 without a sorting group. SetSortingOrder then does nothing either, so the boost has no
// effect.
int DecorDragController::SortingOrder() const {
    auto* g = _sortingGroup.get();
    return g ? g->sortingOrder() : 0;
}

// Only the sign of `dragScale.x` counts; the sticker keeps its own size. With `mirror` and a
// positive x it flips from its present side, so 1 becomes -1 and -1 becomes 1. The animation is
// not restarted here: a new facing shows once GetAnimName is next asked, as in Synch or ResetAnim.
void DecorDragController::SetScale(Engine::Vector3 dragScale, bool mirror) {
    auto* t = _scaleTransform.get();
    if (!t) return;
    float x = t->localScale().x;
    if (dragScale.x > 0 && mirror) {
        MirrorCollider(_polygonCollider2D.get());
        x = -x;
    }
    Engine::Vector3 s = t->localScale();
    t->set_localScale({x, s.y, s.z});
}

void DecorDragController::Placed() {
    if (auto* effect = _effectParticleSystem.get()) effect->SetActive(true);
}

// Brings this sticker into phase with another, pairing parts by index up to the shorter list. Both
// must have been initialized, or the lists are empty and nothing happens.
void DecorDragController::Synch(DecorDragController* synch) {
    if (!synch) return;
    for (size_t i = 0; i < synch->_animators.size() && i < _animators.size(); ++i) {
        auto* from = synch->_animators[i].get();
        auto* to = _animators[i].get();
        if (!from || !to) continue;
        float t = from->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // normalizedTime also counts finished loops, so only the fraction is kept: 2.3 starts at
        // 0.3.
        to->Play(kIdleState, 0, t - std::floor(t));
    }
    for (size_t i = 0; i < synch->_skeletonAnimations.size() && i < _skeletonAnimations.size(); ++i) {
        auto* from = synch->_skeletonAnimations[i].get();
        if (!from || !from->state()) continue;
        Engine::TrackEntry* theirs = from->state()->GetCurrent(0);
        // The animation is started by this sticker's own facing; only the time is taken from the
        // other.
        if (Engine::TrackEntry* mine = StartIdle(_skeletonAnimations[i].get(), GetAnimName()); mine && theirs)
            mine->set_trackTime(theirs->trackTime());
    }
}

void DecorDragController::ResetAnim() {
    for (auto& a : _animators)
        if (a) a->Play(kIdleState, 0, 0);
    for (auto& s : _skeletonAnimations) {
        Engine::TrackEntry* e = StartIdle(s.get(), GetAnimName());
        if (!e) continue;
        // Without a zero mix the old pose would blend into the first frame.
        e->mixDuration = 0;
        e->delay = 0;
        e->set_trackTime(0);
        // Shows the first frame now instead of at the next update. `s` cannot be null here, as
        // StartIdle gave an entry.
        s->Update(0);
    }
}

// --- palette sticker ---

void DecorDragCloneController::Initialize(std::span<const std::any> args) {
    AnimatedObject::Initialize({});
    // -1 stands for a sticker set up without an ID.
    SetID(args.empty() ? -1 : Components::Arg<int>(args, 0));
    _spriteRenderers = Find<Engine::SpriteRenderer>(this);
    _meshRenderers = Find<Engine::MeshRenderer>(this);
    _skeletonAnimations = Find<Engine::SkeletonAnimation>(this);
    _animators = Find<Engine::Animator>(this);
    _polygonCollider2D = GetComponent<Engine::PolygonCollider2D>();
    // Cleared first, so that a repeated call without a usable template keeps no earlier
    // controller.
    _decorDragController.reset();
    // The preview is only read for its scale when a drag begins; nothing is placed from it here.
    if (_cloneTemplate)
        if (Engine::GameObject* preview = _cloneTemplate->Preview())
            _decorDragController = preview->GetComponent<DecorDragController>();
    // The resting scale a cancelled drag returns to. The sign of x is the facing and flips after
    // placements when `_mirrorAfterPlace` is set.
    if (auto* t = _scaleTransform.get()) _defaultScale = t->localScale();
    for (auto& s : _skeletonAnimations) {
        if (!s) continue;
        s->Initialize(false);
        // The held pose has to be set before PoseOnce, which applies it and then stops time.
        StartIdle(s.get(), kIdleHeld);
        PoseOnce(s.get());
    }
    for (auto& a : _animators)
        if (a) a->set_enabled(false);
}

// Adds to each renderer's own order, so layers inside the sticker keep their sequence. Calls must
// come in pairs of +delta and -delta.
void DecorDragCloneController::Boost(int delta) {
    for (auto& r : _spriteRenderers)
        if (r) r->set_sortingOrder(r->sortingOrder() + delta);
    for (auto& r : _meshRenderers)
        if (r) r->set_sortingOrder(r->sortingOrder() + delta);
}

void DecorDragCloneController::Freeze() {
    for (auto& s : _skeletonAnimations) PoseOnce(s.get());
    for (auto& a : _animators)
        if (a) a->set_enabled(false);
}

void DecorDragCloneController::OnPointerBeginDrag() {
    Boost(_sortingOrderBoost);
    Freeze();
    if (auto* t = _scaleTransform.get(); t && _decorDragController)
        if (Engine::Transform* placed = _decorDragController->ScaleTransform()) {
            Engine::Vector3 s = placed->localScale();
            // Gives the template's size this copy's facing. With a default x of -1 and a template
            // x of 1 the target is -1, so the tween does not pass through zero and flip the
            // picture.
            if (_defaultScale.x < 0) s.x = -s.x;
            Engine::Tweens::Scale(t, s, kScaleChildSeconds);
        }
    Engine::Tweens::Scale(transform(), _targetScale, kScaleSelfSeconds);
}

// Only the sizes go back here. The draw order stays raised until OnPointerDragCancel, so the
// sticker remains on top meanwhile.
void DecorDragCloneController::OnPointerDragBeforeCancel(bool) {
    if (auto* t = _scaleTransform.get()) Engine::Tweens::Scale(t, _defaultScale, kScaleChildSeconds);
    Engine::Tweens::Scale(transform(), 1.0f, kScaleSelfSeconds);
}

void DecorDragCloneController::OnPointerDragCancel(bool) {
    Boost(-_sortingOrderBoost);
    Freeze();
}

void DecorDragCloneController::OnPointerDragComplete(Components::ICollider2D_Drop*) {
    Boost(-_sortingOrderBoost);
    Freeze();
}

void DecorDragCloneController::OnPointerDragBeforeComplete(Components::ICollider2D_Drop*) {
    if (_mirrorAfterPlace) {
        // Changing the default rather than just the current scale makes the turn last: x goes 1,
        // -1, 1 over successive placements, and the next drag starts from the new side.
        _defaultScale = {-_defaultScale.x, _defaultScale.y, 1};
        MirrorCollider(_polygonCollider2D.get());
    }
    if (auto* t = _scaleTransform.get()) {
        // The tween from OnPointerBeginDrag may still be running after a quick drop and would
        // overwrite the scale set below.
        Engine::Tweens::KillTarget(t);
        t->set_localScale(_defaultScale);
    }
}

}  // namespace Pigmo::Minigames::AppliqueColoring
