/*
 * Asks an addition question and turns taps into a right, wrong or close outcome. Awake collects
 * the buttons and starts Scenario, the loop that judges answers, while each showing calls
 * UpdateTask for new addends and labels. Taps reach the loop through _clickCompletionSource:
 * SelectNumber and CloseButtonClick complete it with a text, which the loop compares with the
 * stored addends. The source is set only while a tap is awaited, and that is how taps during the
 * judging delay are dropped.
 */
#include "shell/ui/windows/parental/ParentalWindow.h"

#include <algorithm>
#include <charconv>

#include "core/asyncs/PromiseExtension.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "core/asyncs/Timeline.h"
#include "core/collections/ListExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::UI::Windows::Parental {

using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::PromiseCompletionSource;

namespace {
// A decimal integer with an optional sign and surrounding blanks, as a label shows it.
bool ParseAnswer(const std::string& text, int& value) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    // Cannot fail here, as a non-blank character was found above; the + 1 makes the end exclusive.
    auto end = text.find_last_not_of(" \t\r\n") + 1;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand: " +7 " gives
    // 7.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Both tests are needed: ec reports a missing number or an int overflow, while ptr == last
    // refuses leftovers, as in "12a", where parsing stops after 12.
    return ec == std::errc() && ptr == last;
}
}  // namespace

void ParentalWindow::Awake() {
    Window::Awake();
    _buttons.clear();
    if (_buttonsRoot)
        for (auto* b : _buttonsRoot->gameObject()->GetComponentsInChildren<Engine::UI::Button>(true))
            _buttons.emplace_back(b);
    // Only the close button is wired here; the number buttons must arrive already bound to
    // SelectNumber.
    if (_closeButton) _closeButton->onClick.AddListener([this] { CloseButtonClick(); });

    // These checks only report. The fallbacks themselves are in NumbersRange, GetRandomNumbers and
    // UpdateTask.
    if (_numbersRange.y <= _numbersRange.x)
        Engine::Log::Error("[ParentalWindow] " + name() + ": the addend range [" +
                               std::to_string(_numbersRange.x) + ", " + std::to_string(_numbersRange.y) +
                               ") is empty; the default [1, 10) is used",
                           this);
    if (_buttons.empty())
        Engine::Log::Error("[ParentalWindow] " + name() + ": no number buttons; the gate can only be closed",
                           this);
    else if (int(_buttons.size()) > MaxAnswers())
        Engine::Log::Error("[ParentalWindow] " + name() + ": " + std::to_string(_buttons.size()) +
                               " number buttons but only " + std::to_string(MaxAnswers()) +
                               " distinct answers; the extra buttons stay hidden",
                           this);

    // Started once here and not at each showing: the same loop serves the window through all its
    // hides and shows.
    Tavo::Core::Asyncs::PromiseExtension::Promise(
        gameObject(), Tavo::Core::Asyncs::RoutineOf<&ParentalWindow::Scenario>(this));
}

Engine::Vector2Int ParentalWindow::NumbersRange() const {
    return _numbersRange.y > _numbersRange.x ? _numbersRange : kDefaultNumbersRange;
}

// The default [1, 10) draws addends 1 to 9, so sums run from 2 to 18. Distractors come from [2,
// 20), which holds 2 * (10 - 1) = 18 values, the sum among them.
int ParentalWindow::MaxAnswers() const {
    auto r = NumbersRange();
    return 2 * (r.y - r.x);
}

void ParentalWindow::OnShowed(bool instant) {
    Window::OnShowed(instant);
    UpdateTask();
}

std::vector<int> ParentalWindow::GetRandomNumbers(int count) {
    auto r = NumbersRange();
    _firstNumber = Engine::Random::Range(r.x, r.y);
    _secondNumber = Engine::Random::Range(r.x, r.y);
    int sum = CorrectNumber();
    // At least 1, so the sum is always included, and at most MaxAnswers, without which the loop
    // below could run out of new values and never end. With 12 buttons and the default range it
    // makes 11 distractors and the sum.
    int wanted = std::clamp(count, 1, MaxAnswers());
    std::vector<int> numbers;
    numbers.reserve(size_t(wanted));
    while (int(numbers.size()) < wanted - 1) {
        int value = Engine::Random::Range(2 * r.x, 2 * r.y);
        // Skipping the sum as well as repeats keeps exactly one button right.
        if (value == sum || std::find(numbers.begin(), numbers.end(), value) != numbers.end()) continue;
        numbers.push_back(value);
    }
    numbers.push_back(sum);
    Tavo::Core::Collections::ListExtension::Shuffle(numbers);
    return numbers;
}

void ParentalWindow::UpdateTask() {
    auto numbers = GetRandomNumbers(int(_buttons.size()));
    for (size_t i = 0; i < _buttons.size(); ++i) {
        auto* button = _buttons[i].get();
        if (!button) continue;
        // Buttons beyond the numbers are hidden, and one hidden by an earlier question comes back
        // when it has a number again.
        bool used = i < numbers.size();
        if (button->gameObject()->activeSelf() != used) button->gameObject()->SetActive(used);
        if (!used) continue;
        if (auto* label = button->gameObject()->GetComponentInChildren<Engine::UI::Text>(true))
            label->set_text(std::to_string(numbers[i]));
    }
    if (_taskLabel)
        _taskLabel->set_text(std::to_string(_firstNumber) + " + " + std::to_string(_secondNumber) + " = ");
}

void ParentalWindow::SelectNumber(Engine::UI::Text* label) {
    // An empty source means no tap is awaited, so the tap is dropped. Otherwise the label's text
    // is the answer, so what is judged is what the button showed.
    if (!_clickCompletionSource || !label) return;
    _clickCompletionSource.SetResult(label->text());
}

void ParentalWindow::CloseButtonClick() {
    if (_clickCompletionSource) _clickCompletionSource.SetResult(kCloseAnswer);
}

// Virtual, so a derived window can react differently. This version only raises the event: it
// neither hides the window nor asks a new question.
void ParentalWindow::CompleteTask(bool correct) {
    if (correct)
        OnCorrectAnswered.Raise();
    else
        OnWrongAnswered.Raise();
}

Promise<> ParentalWindow::Scenario() {
    for (;;) {
        // Every round needs a fresh source, since one source delivers a single result.
        _clickCompletionSource = PromiseCompletionSource<std::string>::Create();
        std::string text = co_await _clickCompletionSource.promise();
        // Cleared before the delay, so taps made while judging meet an empty source.
        _clickCompletionSource = {};
        co_await Tavo::Core::Asyncs::Timeline::Delay(kJudgingDelay);
        if (text == kCloseAnswer) {
            // The loop goes on after hiding and waits again, so the next showing finds it ready.
            Hide();
            continue;
        }
        int value = 0;
        if (!ParseAnswer(text, value)) {
            Engine::Log::Warning(
                "[ParentalWindow] " + name() + ": the answer \"" + text + "\" is not a number; judged wrong",
                this);
            CompleteTask(false);
            continue;
        }
        CompleteTask(value == CorrectNumber());
    }
}

}  // namespace Pigmo::UI::Windows::Parental
