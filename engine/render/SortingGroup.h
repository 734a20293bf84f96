#pragma once
// Sorts every renderer below it as one unit: while enabled and active, the renderers under the
// nearest such group draw at the group's sorting order (their own order only breaks ties within
// the group). Used to lift a dragged object over everything else.

#include "engine/scene/Component.h"

namespace Engine {

class Renderer;

class SortingGroup : public Component {
public:
    int sortingOrder() const { return _sortingOrder; }
    void set_sortingOrder(int order);

    // The nearest enabled, active group above (or on) the renderer's object, or null.
    static const SortingGroup* Of(const Renderer& renderer);

private:
    int _sortingOrder = 0;
};

}  // namespace Engine
