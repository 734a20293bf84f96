/*
 * Answers point queries over the registered 2D colliders and turns changes in their overlap into
 * enter and exit calls. StateOf makes one TriggerState per app, and making it installs the
 * fixed-step hook, which moves the bodies and then runs UpdateTriggers on that state.
 * UpdateTriggers builds the set of overlapping pairs afresh and compares it with the set kept from
 * the run before, so only a difference between the two notifies anyone.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
struct TriggerState {
    std::set<std::pair<int, int>> overlapping;  // instance ids, smaller first
    std::map<int, Ref<Collider2D>> refs;
};
// Set only while the hook runs UpdateTriggers. When it is null, UpdateTriggers looks the state up
// through the current app.
TriggerState* g_state = nullptr;

// The app's trigger state, made with the fixed-step hook that owns it.
std::shared_ptr<TriggerState> StateOf(App& app) {
    return PerApp<TriggerState>(app, [&] {
        auto state = std::make_shared<TriggerState>();
        // The hook holds a plain pointer to the state and a reference to the app, so both must
        // outlive it.
        app.AddFixedStepHook([p = state.get(), &app] {
            Rigidbody2D::StepAll(app.time().fixedDeltaTime);  // bodies move, then triggers see them
            g_state = p;
            Physics2D::UpdateTriggers();
            g_state = nullptr;
        });
        return state;
    });
}

struct SortKey {
    int layer, order;
    float z;
    int id;
};
SortKey KeyOf(Collider2D* c) {
    auto* r = c->GetComponent<Renderer>();
    return {r ? SortingLayer::GetLayerValueFromID(r->sortingLayerID()) : SortingLayer::GetLayerValueFromID(0),
            r ? r->sortingOrder() : 0, c->transform()->position().z, c->GetInstanceID()};
}

// The segments cross when each one's ends lie on different sides of the other. For (0,0)-(2,2) and
// (0,2)-(2,0), d1 to d4 are -4, 4, 4, -4, so both tests pass. Zero counts with the negative side,
// so segments on one line give four zeros and do not cross.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    auto cross = [](Vector2 o, Vector2 p, Vector2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Goes from cheap to costly: bounding boxes, then every edge pair, then containment. The box
// comparisons are strict, so boxes that merely touch still get the exact test.
bool Overlaps(Collider2D* a, Collider2D* b) {
    Rect ra = a->worldBounds(), rb = b->worldBounds();
    if (ra.xMax() < rb.xMin() || rb.xMax() < ra.xMin() || ra.yMax() < rb.yMin() || rb.yMax() < ra.yMin())
        return false;
    auto pa = a->WorldPaths(), pb = b->WorldPaths();
    for (auto& p : pa)
        for (auto& q : pb)
            for (size_t i = 0; i < p.size(); ++i)
                for (size_t j = 0; j < q.size(); ++j)
                    if (SegmentsCross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
    // No crossing edges: one lies inside the other, or they are apart.
    return (!pa.empty() && !pa[0].empty() && b->OverlapPoint(pa[0][0])) ||
           (!pb.empty() && !pb[0].empty() && a->OverlapPoint(pb[0][0]));
}

// Tells one side only, so callers call it twice with the arguments swapped. A destroyed `self` is
// skipped, but `other` is passed on as it is, so a handler must accept null for a collider that is
// gone.
void Notify(Collider2D* self, Collider2D* other, bool enter) {
    if (!self || !self->gameObject()) return;
    // From a copy: a handler may add components to its own object (a routine resumed here that
    // waits for a click on it adds the click proxy) or destroy the ones after it.
    std::vector<Ref<Component>> handlers;
    for (auto& c : self->gameObject()->components())
        if (dynamic_cast<TriggerHandler2D*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<TriggerHandler2D*>(c);
        Log::Guarded(c, [&] { enter ? h->OnTriggerEnter2D(other) : h->OnTriggerExit2D(other); });
    }
}
}  // namespace

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask,
                               float minDepth, float maxDepth) {
    results.clear();
    for (Collider2D* c : Collider2D::All()) {
        if (!c->live()) continue;
        int layer = c->gameObject()->layer();
        // The range check comes first because shifting a 32-bit mask by a negative amount or by 32
        // and more is undefined. A mask of 4 accepts layer 2 alone.
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
        float z = c->transform()->position().z;
        if (z < minDepth || z > maxDepth) continue;
        if (c->OverlapPoint(point)) results.push_back(c);
    }
    std::sort(results.begin(), results.end(), [](Collider2D* a, Collider2D* b) {
        SortKey ka = KeyOf(a), kb = KeyOf(b);
        if (ka.layer != kb.layer) return ka.layer > kb.layer;
        if (ka.order != kb.order) return ka.order > kb.order;
        if (ka.z != kb.z) return ka.z < kb.z;
        return ka.id > kb.id;
    });
    return int(results.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    // Kept between calls for its capacity; its pointers are stale once the call returns.
    thread_local std::vector<Collider2D*> buffer;
    return OverlapPointAll(point, buffer, layerMask) ? buffer[0] : nullptr;
}

void Physics2D::Attach(App& app) { StateOf(app); }

void Physics2D::UpdateTriggers() {
    TriggerState* st = g_state;
    // Shares ownership of a looked-up state, so it stays alive while handlers run.
    std::shared_ptr<TriggerState> keep;
    if (!st) {
        App* app = App::TryCurrent();
        if (!app) return;
        keep = StateOf(*app);
        st = keep.get();
    }
    std::vector<Collider2D*> live;
    for (Collider2D* c : Collider2D::All())
        if (c->live()) live.push_back(c);
    // Id order gives each pair one spelling. Otherwise colliders 5 and 9 could be (5,9) in one
    // step and (9,5) in the next, and would exit and enter without having moved.
    std::sort(live.begin(), live.end(),
              [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    std::set<std::pair<int, int>> now;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if ((live[i]->isTrigger() || live[j]->isTrigger()) && Overlaps(live[i], live[j])) {
                now.insert({live[i]->GetInstanceID(), live[j]->GetInstanceID()});
                // The sets hold only ids, so these handles are what lets a later step find the
                // colliders of an ended pair.
                st->refs[live[i]->GetInstanceID()] = live[i];
                st->refs[live[j]->GetInstanceID()] = live[j];
            }
    // Exits first (a pair whose collider went away exits too), then enters, in id order.
    for (auto& p : st->overlapping)
        if (!now.count(p)) {
            // If the handle was already dropped, operator[] makes an empty one, which Notify
            // treats as a destroyed collider.
            Collider2D* a = st->refs[p.first].get();
            Collider2D* b = st->refs[p.second].get();
            Notify(a, b, false);
            Notify(b, a, false);
        }
    for (auto& p : now)
        if (!st->overlapping.count(p)) {
            Collider2D* a = st->refs[p.first].get();
            Collider2D* b = st->refs[p.second].get();
            Notify(a, b, true);
            Notify(b, a, true);
        }
    // Replaced only after both loops, since both compare with the old set. From {(1,2)} to
    // {(1,3)}, 1 and 2 get exits, then 1 and 3 get enters.
    st->overlapping = std::move(now);
    std::erase_if(st->refs, [](auto& kv) { return !kv.second; });
}

}  // namespace Engine
