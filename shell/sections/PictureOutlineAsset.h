#pragma once
// A picture asset a section button can show in outline while the child has no saved painting of
// it. The coloring library's fill maps are such assets; the shell loads them by reference and asks
// only for the outline, so it never depends on the coloring library.

#include "engine/assets/Asset.h"
#include "engine/image/Image.h"

namespace Pigmo::Sections {

class PictureOutlineAsset : public Engine::Asset {
public:
    // The picture's outline as black ink on transparent, its longer side at most `maxSide` pixels.
    virtual Engine::Image CreateSmallOutline(int maxSide) const = 0;
};

}  // namespace Pigmo::Sections
