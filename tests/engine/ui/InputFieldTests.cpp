/*
 * Drives an InputField through the main input queue, as a device would, and checks its text,
 * focus, caret and callbacks. The fixture builds a field with a label and a placeholder and
 * records both callbacks in one trace. Events pushed by Type and Key wait in the queue until
 * Frames runs, so a test must run a frame before it checks their effect. Caret positions are byte
 * offsets into UTF-8 text, which is why a Cyrillic letter counts as two.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class InputFieldTest : public TestSupport::UiPixelTest {
protected:
    InputFieldTest() {
        // A 200 x 40 field centred on the screen (x 60..260, y 70..110) with its label.
        field = Add<UI::Image>("Field", {0, 0}, {200, 40})->gameObject()->AddComponent<InputField>();
        label = Add<Text>("Text", {0, 0}, {190, 36}, field->transform());
        label->set_fontSize(20);
        label->set_color(Color::black());
        hint = Add<Text>("Placeholder", {0, 0}, {190, 36}, field->transform());
        hint->set_text("E-mail");
        field->textComponent = label;
        field->placeholder = hint;
        // Both listeners write to the same trace, so a test can check the order of changes and the
        // end of the edit together.
        field->onValueChanged.AddListener([this](const std::string& s) { trace("changed " + s); });
        field->onEndEdit.AddListener([this](const std::string& s) { trace("end " + s); });
        Frames(1);
    }
    // Only queues the text; several Type and Key calls before one Frames call reach the field
    // within the same frame.
    void Type(const std::string& s) {
        InputEvent e;
        e.type = InputEventType::Text;
        e.text = s;
        InputQueue::Main().Push(e);
    }
    void Key(InputKey k) {
        InputEvent e;
        e.type = InputEventType::Key;
        e.key = k;
        InputQueue::Main().Push(e);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
};

}  // namespace

TEST_F(InputFieldTest, TapFocusesTypingArrivesInOrderAndATapElsewhereEndsTheEdit) {
    Type("ignored");  // not focused yet
    Frames(1);
    EXPECT_EQ(field->text(), "");
    Tap({160, 90});
    ASSERT_TRUE(field->isFocused());
    // Typing and deleting within one frame keep their order.
    Type("Жук");
    Key(InputKey::Backspace);
    Type("ы ");
    Type("🐞");
    Frames(1);
    EXPECT_EQ(field->text(), "Жуы 🐞");
    EXPECT_EQ(label->text(), "Жуы 🐞");
    EXPECT_FALSE(hint->enabled());
    // The point lies outside the field's x 60..260, so the tap takes the focus away and ends the
    // edit.
    Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    Type("x");
    Frames(1);
    EXPECT_EQ(field->text(), "Жуы 🐞");
    // Each text event or deletion reports once, with the whole text after it. The text typed
    // without focus, before and after the edit, leaves no entry.
    EXPECT_EQ(trace.Joined("|"), "changed Жук|changed Жу|changed Жуы |changed Жуы 🐞|end Жуы 🐞");
}

// In the "жёлтый" row, Home and Delete remove ж, Right steps over ё and Backspace removes it,
// leaving "лтый" with the caret at 0. In the "ab" row both keys act at an end of the text with
// nothing to remove.
TEST_F(InputFieldTest, BackspaceAndDeleteRemoveWholeCodePoints) {
    // Each row: text, keys after focusing (caret at the end), what is left and where the caret is.
    struct Case {
        const char* text;
        std::vector<InputKey> keys;
        const char* left;
        size_t caret;
    } cases[] = {
        {"аб", {InputKey::Backspace}, "а", 2},
        {"a🐞", {InputKey::Backspace}, "a", 1},
        {"a🐞", {InputKey::Left, InputKey::Delete}, "a", 1},
        {"жёлтый", {InputKey::Home, InputKey::Delete, InputKey::Right, InputKey::Backspace}, "лтый", 0},
        {"ab", {InputKey::Home, InputKey::Backspace, InputKey::End, InputKey::Delete}, "ab", 2},
        {"", {InputKey::Backspace, InputKey::Delete, InputKey::Left}, "", 0},
    };
    for (const auto& c : cases) {
        field->set_text(c.text);
        field->ActivateInputField();
        for (InputKey k : c.keys) Key(k);
        Frames(1);
        EXPECT_EQ(field->text(), c.left) << c.text;
        EXPECT_EQ(field->caretPosition(), c.caret) << c.text;
        field->DeactivateInputField();
    }
}

// Single-line text loses its newline and tab, and Enter ends the edit. Multi-line text turns \r\n
// into \n, and Enter adds one more. An e-mail field drops the space, the Cyrillic letters and the
// second @, and stays single-line even when asked for several.
TEST_F(InputFieldTest, ContentAndLineTypesShapeTheText) {
    struct Case {
        ContentType content;
        LineType lines;
        const char* typed;
        const char* kept;
        bool focusedAfterEnter;
    } cases[] = {
        {ContentType::Standard, LineType::SingleLine, "Маша\nи\tмедведь", "Машаимедведь", false},
        {ContentType::Standard, LineType::MultiLineNewline, "Маша\r\nи медведь", "Маша\nи медведь\n", true},
        {ContentType::EmailAddress, LineType::MultiLineNewline, "ива n@a@b.ru\n", "n@ab.ru", false},
        {ContentType::EmailAddress, LineType::SingleLine, "o'hara+kids@x.co", "o'hara+kids@x.co", false},
    };
    for (const auto& c : cases) {
        field->set_text("");
        field->set_contentType(c.content);
        field->set_lineType(c.lines);
        field->ActivateInputField();
        Type(c.typed);
        Key(InputKey::Enter);
        Frames(1);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        EXPECT_EQ(field->isFocused(), c.focusedAfterEnter) << c.typed;
        EXPECT_EQ(field->multiLine(),
                  c.lines == LineType::MultiLineNewline && c.content == ContentType::Standard);
        field->DeactivateInputField();
        // Text set from code obeys the same rules.
        field->set_text(c.typed);
        // The newline added by the Enter key is cut from the expected text, since set_text
        // involves no key press.
        EXPECT_EQ(field->text(),
                  std::string(c.kept).substr(0, std::string(c.kept).find_last_not_of('\n') + 1))
            << c.typed;
    }
}

TEST_F(InputFieldTest, CaretShowsAtTheTextEndWhileFocusedAndBlinks) {
    field->set_text("Да");
    Tap({160, 90});
    Frames(1);
    GameObject* caret =
        label->transform()->Find("Caret") ? label->transform()->Find("Caret")->gameObject() : nullptr;
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->activeSelf());
    // The caret stands just after the ink of "Да", on the label's left-aligned line.
    Vector3 corners[4];
    dynamic_cast<RectTransform*>(caret->transform())->GetWorldCorners(corners);
    // The caret is dark too, so its columns and one pixel on either side are left out of the
    // search for ink.
    int inkRight = 0;
    for (int x = 60; x < 260; ++x)
        for (int y = 70; y < 110; ++y)
            if (Px(x, y).r < 128 && !(x >= corners[0].x - 1 && x <= corners[2].x + 1))
                inkRight = std::max(inkRight, x);
    // The label is 190 wide and centred at 160, so it starts at x 65; a larger value shows that
    // some ink was found.
    EXPECT_GT(inkRight, 65);
    EXPECT_NEAR(corners[0].x, float(inkRight), 4.0f);
    // Dark caret pixels are on screen.
    EXPECT_GT(Count(int(corners[0].x), 70, int(corners[2].x) + 1, 110, [](Color32 c) { return c.r < 64; }),
              10);
    Frames(40);  // about 0.67 s: past the visible half of the blink
    EXPECT_FALSE(caret->activeSelf());
    Key(InputKey::Left);  // an edit shows it again
    Frames(1);
    EXPECT_TRUE(caret->activeSelf());
    field->DeactivateInputField();
    EXPECT_FALSE(caret->activeSelf());
}

TEST_F(InputFieldTest, ScriptedTapTextAndKeysEditTheField) {
    // One sixth of 960, 540 is 160, 90, the field's centre on this 320 x 180 screen. Backspace
    // makes "Ёжик" into "Ёжи", then Left and Delete remove и. Backspace and Left share the time
    // 0.2, so they must keep their written order.
    auto script = ScriptedInput::Parse(
        "0 tap 960 540\n0.1 text Ёжик\n0.2 key backspace\n0.2 key left\n0.3 key delete\n");
    double t = 0;
    // Thirty steps of 1/60 s reach about 0.48 s, past the last event at 0.3.
    for (int i = 0; i < 30; ++i, t += 1.0 / 60) {
        script.Feed(t, InputQueue::Main(), TestSupport::UiPixelTest::W, TestSupport::UiPixelTest::H);
        Frames(1);
    }
    EXPECT_EQ(field->text(), "Ёж");
    EXPECT_THROW(ScriptedInput::Parse("0 key jump"), std::runtime_error);
}
