/*
 * Replays a frame's typed text and keys onto a UTF-8 string and mirrors the result in a text
 * component. Update ends the edit if the selection has moved away, then feeds the events to Insert
 * or Edit, which change _text and _caret and raise the listeners, and finally calls Show. Text set
 * from code passes through Filter, which applies the same Allowed rule as typing. _caret is a byte
 * offset that must stay within _text and on a code point start, because the edits use it
 * unchecked.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/app/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {

namespace {
bool EmailChar(char32_t c) {
    if (c < 0x80 && std::isalnum(int(c))) return true;
    // The range test must come first: U+0121 narrowed to a char is 0x21, an exclamation mark, and
    // would pass.
    return c < 0x80 && std::string_view("!#$%&'*+-/=?^_`{|}~.").find(char(c)) != std::string_view::npos;
}
}  // namespace

// The context is the text the character would join; Insert passes the whole field, so a second @
// is refused wherever the caret stands.
bool InputField::Allowed(char32_t c, const std::string& context) const {
    if (_contentType == ContentType::EmailAddress) {
        if (c == '@') return context.find('@') == std::string::npos;
        return EmailChar(c);
    }
    if (c == '\n') return multiLine();
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

// Tests each character against what has been kept so far, so in an e-mail field the first @ wins:
// a@b@c becomes a@bc. Dropping carriage returns leaves a single line break from a CR LF pair.
std::string InputField::Filter(const std::string& s) const {
    std::string out;
    std::string clean = Utf8::Sanitize(s);
    for (size_t i = 0; i < clean.size();) {
        char32_t c = Utf8::Next(clean, i);
        if (c == '\r') continue;
        if (Allowed(c, out)) Utf8::Append(out, c);
    }
    return out;
}

// Compares after filtering, so a value that reduces to the current text moves no caret and raises
// nothing. Otherwise the caret goes to the end, because its old offset may not fit the new text.
void InputField::set_text(std::string value) {
    std::string filtered = Filter(value);
    if (filtered == _text) return;
    _text = std::move(filtered);
    _caret = _text.size();
    Show();
    onValueChanged.Invoke(_text);
}

void InputField::set_contentType(ContentType t) {
    _contentType = t;
    if (t == ContentType::EmailAddress) _lineType = LineType::SingleLine;
    set_text(_text);
}

void InputField::set_lineType(LineType t) {
    _lineType = _contentType == ContentType::EmailAddress ? LineType::SingleLine : t;
    set_text(_text);
}

void InputField::set_caretPosition(size_t bytes) {
    bytes = std::min(bytes, _text.size());
    // Back onto the start of the code point it falls in.
    while (bytes > 0 && bytes < _text.size() && (static_cast<unsigned char>(_text[bytes]) & 0xC0) == 0x80)
        --bytes;
    _caret = bytes;
    _blink = 0;
    Show();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // Update ends the edit when another object is selected, so taking focus has to take the
    // selection too.
    if (auto* es = EventSystem::Current()) es->SetSelectedGameObject(gameObject());
    if (_focused) return;
    _focused = true;
    _caret = _text.size();
    _blink = 0;
    Show();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the listeners run, so one that calls this method again does not raise
    // onEndEdit twice.
    _focused = false;
    ShowCaret(false);
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Start() { Show(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Insert(const std::string& typed) {
    std::string clean = Utf8::Sanitize(typed);
    bool changed = false;
    for (size_t i = 0; i < clean.size();) {
        size_t at = i;
        char32_t c = Utf8::Next(clean, i);
        if (c == '\r' || !Allowed(c, _text)) continue;
        _text.insert(_caret, clean, at, i - at);
        _caret += i - at;
        changed = true;
    }
    if (changed) onValueChanged.Invoke(_text);
}

void InputField::Edit(InputKey key) {
    size_t next = _caret;
    switch (key) {
        case InputKey::Backspace:
            if (_caret == 0) return;
            next = Utf8::Previous(_text, _caret);
            _text.erase(next, _caret - next);
            _caret = next;
            onValueChanged.Invoke(_text);
            return;
        case InputKey::Delete:
            if (_caret >= _text.size()) return;
            Utf8::Next(_text, next);
            _text.erase(_caret, next - _caret);
            onValueChanged.Invoke(_text);
            return;
        case InputKey::Left:
            _caret = Utf8::Previous(_text, _caret);
            return;
        case InputKey::Right:
            if (_caret < _text.size()) Utf8::Next(_text, _caret);
            return;
        case InputKey::Home: {
            // Searching from _caret - 1 skips a break right at the caret, which ends this line: in
            // "ab\ncd", caret 2 goes to 0 and caret 4 to 3. At 0 the subtraction would wrap
            // around.
            size_t nl = _caret == 0 ? std::string::npos : _text.rfind('\n', _caret - 1);
            _caret = nl == std::string::npos ? 0 : nl + 1;
            return;
        }
        case InputKey::End: {
            size_t nl = _text.find('\n', _caret);
            _caret = nl == std::string::npos ? _text.size() : nl;
            return;
        }
        case InputKey::Enter:
            if (multiLine())
                Insert("\n");
            else
                DeactivateInputField();
            return;
        case InputKey::Escape:
            DeactivateInputField();
            return;
        default:
            return;
    }
}

void InputField::Update() {
    if (!_focused) return;
    auto* es = EventSystem::Current();
    if ((es && es->currentSelectedGameObject() != gameObject()) || !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const auto& events = Input::Current().typingEvents();
    if (events.empty()) return;
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::Text)
            Insert(e.text);
        else
            Edit(e.key);
        // Enter or Escape may have ended the edit, and later events of the frame must not reach
        // the closed field.
        if (!_focused) break;
    }
    _blink = 0;
    Show();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (!_focused) return;
    _blink += Time::unscaledDeltaTime();
    // At 0.85 blinks a second the period is about 1.18 s, with the caret shown for the first half.
    // A rate of zero or less keeps it lit and avoids fmod by zero.
    float period = caretBlinkRate > 0 ? 1 / caretBlinkRate : 0;
    ShowCaret(period <= 0 || std::fmod(_blink, period) < period / 2);
}

void InputField::Show() {
    // The component needs the new text first, because the caret's place is measured from that
    // component's layout.
    if (Text* t = textComponent.get()) t->set_text(_text);
    if (Graphic* p = placeholder.get()) p->set_enabled(_text.empty());
    if (_focused) ShowCaret(true);
}

void InputField::ShowCaret(bool visible) {
    Text* t = textComponent.get();
    if (!t) return;
    GameObject* caret = _caretObject.get();
    if (!caret) {
        if (!visible) return;
        caret = GameObject::Create("Caret", t->transform());
        caret->AddComponent<RectTransform>();
        caret->AddComponent<Image>()->raycastTarget = false;
        _caretObject = caret;
    }
    if (visible) {
        auto* rt = dynamic_cast<RectTransform*>(caret->transform());
        Vector2 bottom;
        float height = 0;
        t->CaretRect(_caret, bottom, height);
        float width = std::max(2.0f, float(t->fontSize()) / 14);
        Vector2 pivot = t->rectTransform() ? t->rectTransform()->pivot() : Vector2{0.5f, 0.5f};
        // The text's pivot is the origin of its rect's local space.
        if (rt->anchorMin() != pivot || rt->anchoredPosition() != bottom ||
            rt->sizeDelta() != Vector2{width, height})
            rt->Set(pivot, pivot, {0.5f, 0}, bottom, {width, height});
        auto* img = caret->GetComponent<Image>();
        if (img->color() != t->color()) img->set_color(t->color());
    }
    if (caret->activeSelf() != visible) caret->SetActive(visible);
}

}  // namespace Engine::UI
