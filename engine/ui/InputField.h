#pragma once
// A text entry field. A tap focuses it (a press anywhere else, or Enter on a single line, or
// Escape, ends the edit); while focused it takes the frame's typed text and editing keys in the
// order they came (Input::typingEvents), edits at a caret that moves by whole code points, so
// Backspace and Delete never split a UTF-8 sequence, and shows the text through its text
// component with a blinking caret. Content types: standard text (single or multi-line, where
// Enter adds a line break) and e-mail addresses (one line, the characters of an address, one
// "@"). Text set from code is held to the same rules. The placeholder shows while the text is
// empty.

#include <string>

#include "engine/input/InputEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

enum class ContentType { Standard, EmailAddress };
enum class LineType { SingleLine, MultiLineNewline };

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return _text; }
    void set_text(std::string value);
    ContentType contentType() const { return _contentType; }
    // E-mail makes the field single-line and drops what an address cannot hold.
    void set_contentType(ContentType t);
    LineType lineType() const { return _lineType; }
    void set_lineType(LineType t);
    bool multiLine() const { return _lineType != LineType::SingleLine; }

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Every edit, with the new text.
    UiEvent<const std::string&> onValueChanged;
    // When focus ends, with the text.
    UiEvent<const std::string&> onEndEdit;

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Byte offset of the caret in text(), always on a code point boundary.
    size_t caretPosition() const { return _caret; }
    void set_caretPosition(size_t bytes);
    float caretBlinkRate = 0.85f;  // blinks a second

    void OnPointerClick(PointerEventData&) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // The text as the content type and line type allow it.
    std::string Filter(const std::string& s) const;
    bool Allowed(char32_t c, const std::string& context) const;
    void Insert(const std::string& typed);
    void Edit(InputKey key);
    void Show();
    void ShowCaret(bool visible);

    std::string _text;
    ContentType _contentType = ContentType::Standard;
    LineType _lineType = LineType::SingleLine;
    bool _focused = false;
    size_t _caret = 0;
    float _blink = 0;
    Ref<GameObject> _caretObject;
};

}  // namespace Engine::UI
