#pragma once
// The markers of a number picture. A NumberController is one marker: a label showing its color's
// number (palette index + 1) over the region it sits in, and an authoring sprite hidden in play.
// The NumbersController on the template's root binds each marker to the region under it and
// answers which regions of a color are still open and how far the picture is. NumberSave is the
// progress record kept beside the saved picture.
// Designer fields are the public `_` members; scene references are non-owning.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coloring/tools/ToolOptions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::NumberColoring {

class NumbersController;
class PaintControllerNumber;

class NumberController : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::TextRenderer* _text = nullptr;
    int32_t _colorIndex = 0;

    int ColorIndex() const { return _colorIndex; }
    bool Filled() const { return _filled; }

    // Hides the sprite and shows the number.
    void Initialize(NumbersController* numbersController);
    // Marks the region filled and fades the label out; the marker's object goes when it has.
    void FadeOut();
    void Finish() { _filled = true; }
    void Reset() { _filled = false; }
    // The authoring look: the sprite tinted with the palette color at half alpha and the number,
    // or white and "!!" for an index outside the palette; nothing without a NumbersController parent.
    void EditingPreview();

private:
    bool _filled = false;
};

class NumbersController : public Engine::Component {
public:
    std::shared_ptr<Coloring::ColorCollection> _colorCollection;

    const std::shared_ptr<Coloring::ColorCollection>& ColorCollection() const { return _colorCollection; }
    int PaletteSize() const { return _colorCollection ? int(_colorCollection->Colors().size()) : 0; }

    void Initialize(PaintControllerNumber* paintController);
    NumberController* GetNumberController(int maskValue) const;
    // Region values (transforms) of the open markers of a color, in binding order.
    std::vector<int> GetMaskValues(int colorIndex) const;
    std::vector<Engine::Transform*> GetNumberTransforms(int colorIndex) const;
    void FinishColor(int colorIndex);
    bool CheckColorFinished(int colorIndex) const;
    bool CheckAllFilled() const;
    // Filled share of the bound markers; 1 when none is bound.
    float GetProgress() const;
    // Finished share of the palette's colors; 1 when the palette is empty.
    float GetProgressDiscreet() const;
    void ResetGame();

    size_t BoundCount() const { return _order.size(); }

private:
    std::map<int, NumberController*> _numberControllers;
    std::vector<int> _order;  // region values in binding order
};

// The progress record: the colors whose markers were all filled (ascending) and the selected one.
struct NumberSave {
    std::vector<int> finishedNumbers;
    int seclectedNumber = 0;

    // Compact JSON with the members in this order.
    std::string ToJson() const;
    // None (with `error` set) for text that is not such a record.
    static std::optional<NumberSave> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace Pigmo::Minigames::NumberColoring
