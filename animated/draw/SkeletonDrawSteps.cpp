// The draw steps of SkeletonDrawController: the walk over the groups and the final state.

#include <algorithm>
#include <cmath>

#include "animated/draw/SkeletonDrawController.h"
#include "animated/paint/PaintControllerAnimated.h"
#include "core/asyncs/Timeline.h"
#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AnimatedColoring {

using namespace Engine;
using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::Timeline;
using Tavo::Core::Asyncs::TweenPromiseExtension;

namespace {
constexpr float kMoveSeconds = 0.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kFillDelay = 0.05f, kFillDelayReverse = 0.025f;
constexpr float kUnfinalDelay = 0.2f;
constexpr float kMoveThreshold = 0.05f;
}  // namespace

// False before the first step and in the final state, where there is no current group. Forward
// does not test this itself; the caller has to ask first.
bool SkeletonDrawController::ForwardAvailable() const {
    return _index >= 0 && _index < GroupCount() && _skeletonDrawGroups[size_t(_index)].painted;
}

// Looks for an earlier group the child paints, since Backward would otherwise run through
// automatic groups down to index 0 and stop there with nothing to paint. It is also false in the
// final state, although Backward can leave that state.
bool SkeletonDrawController::BackwardAvailable() const {
    if (_index <= 0 || _index >= GroupCount()) return false;
    for (int i = 0; i < _index; ++i)
        if (_skeletonDrawGroups[size_t(i)].actionType == ActionType::Manual) return true;
    return false;
}

float SkeletonDrawController::GetProgress() const {
    // With no groups the quotient would be -inf or NaN.
    if (GroupCount() == 0) return Finished() ? 1.0f : 0.0f;
    // Two groups passed out of four give 0.5; 1 is reached only in the final state, not on the
    // last group.
    return float(_index) / float(GroupCount());
}

// The pointer leads into the group vector, so it is good only until that list changes. It is null
// before the first step and in the final state.
SkeletonDrawGroup* SkeletonDrawController::CurrentSkeletonDrawGroup() {
    return _index >= 0 && _index < GroupCount() ? &_skeletonDrawGroups[size_t(_index)] : nullptr;
}

// Starting from -1 with two automatic groups and then a manual one, a single call enters 0 and 1
// and rests at 2. The next call raises the index to 3, the group count, and plays the final. An
// empty list goes from -1 straight to the final, and a call made in the final does nothing.
Promise<> SkeletonDrawController::Forward() {
    while (true) {
        if (_index == GroupCount()) co_return;
        if (_index >= 0 && _index < GroupCount()) co_await LeaveGroup(&_skeletonDrawGroups[size_t(_index)]);
        ++_index;
        // Comes before EnterGroup so that the new piece is already visible while the root moves
        // and the group is drawn.
        UpdateGroups();
        if (_index == GroupCount()) {
            co_await EnterFinal();
            co_return;
        }
        bool stop = co_await EnterGroup(&_skeletonDrawGroups[size_t(_index)], false);
        if (stop) co_return;
    }
}

Promise<> SkeletonDrawController::Backward() {
    while (true) {
        if (_index <= 0) co_return;
        // The index still equals the group count while LeaveFinal runs, so Finished stays true
        // until the fade is over. The next line then skips LeaveGroup, as no group is current.
        if (_index == GroupCount()) co_await LeaveFinal();
        if (_index >= 0 && _index < GroupCount()) co_await LeaveGroup(&_skeletonDrawGroups[size_t(_index)]);
        --_index;
        // With the index already lowered, this hides the piece just left before the earlier group
        // is entered.
        UpdateGroups();
        bool stop = co_await EnterGroup(&_skeletonDrawGroups[size_t(_index)], true);
        if (stop) co_return;
    }
}

// Both walks await this before the index changes, so work placed here would still see the old
// index and the old visibility.
Promise<> SkeletonDrawController::LeaveGroup(SkeletonDrawGroup*) { co_return; }

void SkeletonDrawController::UpdateGroups() {
    for (int i = 0; i < GroupCount(); ++i) {
        auto& g = _skeletonDrawGroups[size_t(i)];
        // These pieces keep the hidden state Initialize gave them, even though their group is
        // still entered like any fill.
        if (g.groupType == GroupType::HideFill) continue;
        if (auto* piece = g.extObject.get()) piece->SetActive(i <= _index);
    }
}

Promise<bool> SkeletonDrawController::EnterGroup(SkeletonDrawGroup* group, bool reverse) {
    if (group->groupType == GroupType::Line) co_return co_await EnterLineGroup(group, reverse);
    co_return co_await EnterFillGroup(group, reverse);
}

// The result is false for every action type, so the walk never rests on a line. A Manual line
// group draws nothing and is simply passed.
Promise<bool> SkeletonDrawController::EnterLineGroup(SkeletonDrawGroup* group, bool reverse) {
    if (group->actionType == ActionType::AutoForeground)
        co_await LineAuto(group, true, reverse);
    else if (group->actionType == ActionType::AutoBackground)
        co_await LineAuto(group, false, reverse);
    co_return false;
}

Promise<bool> SkeletonDrawController::EnterFillGroup(SkeletonDrawGroup* group, bool reverse) {
    switch (group->actionType) {
        case ActionType::Manual:
            co_await FillManual(group);
            // True ends the loop in Forward or Backward, and the walk rests here for the child to
            // paint.
            co_return true;
        case ActionType::AutoForeground:
            co_await FillAuto(group, true, reverse);
            co_return false;
        case ActionType::AutoBackground:
            co_await FillAuto(group, false, reverse);
            co_return false;
    }
    // Reached only by a value outside the enum; the walk then goes on instead of resting on a
    // group nobody paints.
    co_return false;
}

Promise<> SkeletonDrawController::LineAuto(SkeletonDrawGroup* group, bool foreground, bool reverse) {
    Vector3 c;
    float s = 1;
    CalculateOffsetAndSize(*group, c, s);
    UpdatePaintParameters(*group);
    // The root is moved by minus the scaled centre, which brings the centre to the origin: centre
    // x 2 at scale 3 gives position -6, and 2 * 3 - 6 = 0.
    co_await MoveAndScale({s, s, s}, c * -s);
    // Going back draws the opposite side over the line: a foreground line uses index 0 forward and
    // 1 in reverse.
    if (reverse) foreground = !foreground;
    const int k = foreground ? 0 : 1;
    if (_paintController) {
        Vector3 piecePosition = group->extObject ? group->extObject->transform()->localPosition() : Vector3{};
        // The last offset is where the piece's own origin lies after the zoom. With the piece at x
        // 1, the centre at x 2 and scale 3 it is -3. The fill follows only when the line has been
        // drawn to its end.
        co_await _paintController->DrawLine(group->outlinePoints, k, s, (piecePosition - c) * s, reverse);
        _paintController->InstantFill(k, reverse);
    }
}

Promise<> SkeletonDrawController::FillAuto(SkeletonDrawGroup* group, bool foreground, bool reverse) {
    // The paint window must be set before the fill, or the controller would still hold the
    // previous group's region. There is no zoom here: the root stays where the last step left it.
    UpdatePaintParameters(*group);
    co_await Timeline::Delay(reverse ? kFillDelayReverse : kFillDelay);
    if (_paintController) _paintController->InstantFill(foreground ? 0 : 1, reverse);
}

Promise<> SkeletonDrawController::FillManual(SkeletonDrawGroup* group) {
    Vector3 c;
    float s = 1;
    CalculateOffsetAndSize(*group, c, s);
    UpdatePaintParameters(*group);
    co_await MoveAndScale({s, s, s}, c * -s);
    if (!group->visited) {
        // Set on the first visit from either direction and kept in the group, so returning with
        // Backward does not wipe the painting.
        group->visited = true;
        // The child starts on the background color; later visits keep the painting.
        if (_paintController) _paintController->InstantFill(1, false);
    }
}

Promise<> SkeletonDrawController::MoveAndScale(Vector3 scale, Vector3 position) {
    GameObject* root = _externalObject.get();
    if (!root) co_return;
    if (scale.Magnitude() < kMoveThreshold && position.Magnitude() < kMoveThreshold) co_return;
    auto sequence = Tweens::NewSequence();
    sequence->Append(Tweens::Scale(root->transform(), scale, kMoveSeconds));
    // Joined, not appended, so the move runs together with the scaling and the step takes 0.5
    // seconds, not 1.
    sequence->Join(Tweens::Move(root->transform(), position, kMoveSeconds));
    sequence->SetTarget(root);
    co_await TweenPromiseExtension::ToPromise(sequence);
}

Promise<> SkeletonDrawController::EnterFinal() {
    OnEnterFinal.Raise();
    GameObject* root = _externalObject.get();
    Transform* skeletonTransform = _skeletonAnimation->transform();
    if (root) {
        auto sequence = Tweens::NewSequence();
        sequence->Append(Tweens::Scale(root->transform(), _finalScale, kMoveSeconds));
        sequence->Join(Tweens::Move(root->transform(), skeletonTransform->position(), kMoveSeconds));
        sequence->SetTarget(root);
        co_await TweenPromiseExtension::ToPromise(sequence);
    }
    // The live skeleton takes the same scale the pieces have just reached, so the two overlap
    // during the fade.
    skeletonTransform->set_localScale({_finalScale, _finalScale, _finalScale});
    _skeletonAnimation->gameObject()->SetActive(true);
    Skeleton* skeleton = _skeletonAnimation->skeleton();
    // Made transparent before the fade starts, so the skeleton does not flash at full strength
    // over the pieces.
    if (skeleton) skeleton->set_color({1, 1, 1, 0});
    if (_backgroundSpriteRenderer) {
        _backgroundSpriteRenderer->gameObject()->SetActive(true);
        _backgroundSpriteRenderer->set_color({1, 1, 1, 0});
    }
    {
        // The tween callbacks hold a Ref and test it on each call, because they run later, over
        // many frames.
        Ref<SkeletonAnimation> animation(_skeletonAnimation);
        auto sequence = Tweens::NewSequence();
        sequence->Append(Tweens::To(
            [animation] { return animation && animation->skeleton() ? animation->skeleton()->color() : Color::white(); },
            [animation](Color c) {
                if (animation && animation->skeleton()) animation->skeleton()->set_color(c);
            },
            Color::white(), kFadeSeconds));
        if (_backgroundSpriteRenderer) sequence->Join(Tweens::Fade(_backgroundSpriteRenderer, 1.0f, kFadeSeconds));
        sequence->SetTarget(this);
        co_await TweenPromiseExtension::ToPromise(sequence);
    }
    if (_effectObject) _effectObject->SetActive(true);
    // The pieces go only after the skeleton is opaque, so the character never vanishes between the
    // two. The animation starts last, which keeps the skeleton still while it covers the static
    // pieces.
    if (root) root->SetActive(false);
    if (_skeletonAnimationPlayer) _skeletonAnimationPlayer->Restart();
}

// Undoes EnterFinal in 0.7 seconds, a 0.2 second pause and a 0.5 second fade. The root comes back
// at the final scale and place and keeps them until a step calls MoveAndScale.
Promise<> SkeletonDrawController::LeaveFinal() {
    OnLeaveFinal.Raise();
    if (auto* state = _skeletonAnimation->state()) state->ClearTracks();
    Skeleton* skeleton = _skeletonAnimation->skeleton();
    if (skeleton) skeleton->set_color(Color::white());
    co_await Timeline::Delay(kUnfinalDelay);
    // Shown before the fade, so that the pieces are already there as the skeleton turns
    // transparent.
    if (auto* root = _externalObject.get()) root->SetActive(true);
    {
        Ref<SkeletonAnimation> animation(_skeletonAnimation);
        auto sequence = Tweens::NewSequence();
        sequence->Append(Tweens::To(
            [animation] { return animation && animation->skeleton() ? animation->skeleton()->color() : Color::white(); },
            [animation](Color c) {
                if (animation && animation->skeleton()) animation->skeleton()->set_color(c);
            },
            Color{1, 1, 1, 0}, kFadeSeconds));
        if (_backgroundSpriteRenderer) sequence->Join(Tweens::Fade(_backgroundSpriteRenderer, 0.0f, kFadeSeconds));
        sequence->SetTarget(this);
        co_await TweenPromiseExtension::ToPromise(sequence);
    }
    if (_backgroundSpriteRenderer) _backgroundSpriteRenderer->gameObject()->SetActive(false);
    if (_effectObject) _effectObject->SetActive(false);
    // Switched off only after the fade has been awaited; earlier, the skeleton would disappear at
    // once.
    _skeletonAnimation->gameObject()->SetActive(false);
}

void SkeletonDrawController::UpdatePaintParameters(const SkeletonDrawGroup& group) {
    const TextureRegion& r = group.textureRegion;
    // The corners may descend, so they are sorted first. u 0.75 to 0.25 and v 0.1 to 0.3 give
    // offset (0.5, 0.2), size (0.5, 0.2) and, from the longer side, scale 1 / 0.5 = 2. An empty
    // region keeps scale 1.
    float s0 = std::min(r.u, r.u2), s1 = std::max(r.u, r.u2);
    float t0 = std::min(r.v, r.v2), t1 = std::max(r.v, r.v2);
    _paintOffset = {(s0 + s1) / 2, (t0 + t1) / 2};
    _paintSize = {s1 - s0, t1 - t0};
    float extent = std::max(s1 - s0, t1 - t0);
    _paintScale = extent > 0 ? 1.0f / extent : 1.0f;
    if (_paintController) {
        _paintController->SetPaintScale(_paintScale);
        _paintController->SetPaintOffset(_paintOffset);
        _paintController->SetPaintSize(_paintSize);
    }
}

void SkeletonDrawController::CalculateOffsetAndSize(const SkeletonDrawGroup& group, Vector3& centre,
                                                    float& scale) const {
    GameObject* piece = group.extObject.get();
    MeshFilter* filter = group.extMeshFilter.get();
    if (!piece || !filter || !filter->sharedMesh()) {
        centre = {0, 0, 0};
        scale = 1;
        return;
    }
    Bounds b = filter->sharedMesh()->bounds();
    // Adding the two is enough because CreateMesh gives a piece a position but no rotation or
    // scale of its own.
    centre = piece->transform()->localPosition() + b.center;
    float bx = b.size().x, by = b.size().y, ax = _drawArea.x, ay = _drawArea.y;
    // Written as a negation so that NaN is caught too. The centre is already set and stays valid
    // for a flat piece.
    if (!(bx > 0) || !(by > 0)) {
        scale = 1;
        return;
    }
    // The tighter side decides. An 8 by 4 area and a 2 by 2 piece compare 2 > 1, so height rules:
    // 4 / 2 = 2. A 4 by 1 piece compares 2 > 4, so width rules: 8 / 4 = 2.
    scale = ax / ay > bx / by ? ay / by : ax / bx;
}

}  // namespace Pigmo::Minigames::AnimatedColoring
