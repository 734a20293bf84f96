#pragma once
// A timeline of tweens and callbacks played as one tween. Append places an item at the current
// end, Join at the start of the last placed tween, Insert at a given time; intervals lengthen the
// sequence. The sequence's own time runs linear (unless given an ease); each tween in it keeps
// its ease, delay and loops. Nested tweens are owned by the sequence: the runner no longer
// steps them, their completion callbacks run as the sequence passes their end, and killing the
// sequence kills them. Callbacks run when the sequence passes their time going forward.
// Items are added before the sequence first plays.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence final : public Tween {
public:
    Sequence();
    using Ptr = std::shared_ptr<Sequence>;

    Ptr Append(const TweenPtr& tween);
    Ptr Join(const TweenPtr& tween);
    Ptr Insert(float time, const TweenPtr& tween);
    Ptr AppendInterval(float seconds);
    Ptr PrependInterval(float seconds);
    Ptr AppendCallback(std::function<void()> fn);
    Ptr InsertCallback(float time, std::function<void()> fn);

    size_t ItemCount() const { return _items.size(); }

protected:
    void Render(float time) override;
    void OnLoopStart() override;
    void OnKilled() override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    Ptr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    bool CanAdd(const TweenPtr* tween) const;
    void Place(float start, const TweenPtr& tween);

    std::vector<Item> _items;
    float _end = 0;
    float _lastStart = 0;
    float _time = -1;  // last rendered time of the current loop
};

}  // namespace Engine
