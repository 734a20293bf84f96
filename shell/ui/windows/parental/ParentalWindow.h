#pragma once
// The parental gate's window: a sum of two numbers and a row of number buttons, exactly one of
// which shows the sum; the others show distinct distractors, in shuffled order, and every showing
// asks a new question. A loop bound to the window's object waits for a tap (a number button's
// label or the close button), ignores further taps for 0.2 s of scaled time, then judges it:
// "Close" hides the window, a number raises OnCorrectAnswered or OnWrongAnswered.
// Bad configuration never hangs or kills the gate: an empty addend range falls back to the
// default one, more buttons than distinct values allow leaves the extra buttons hidden, and a
// label that is not a number counts as a wrong answer; each is logged.
// Designer fields: _numbersRange, _taskLabel, _buttonsRoot, _closeButton.

#include <string>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::UI::Windows::Parental {

class ParentalWindow : public Window {
public:
    static constexpr const char* kCloseAnswer = "Close";
    static constexpr float kJudgingDelay = 0.2f;
    static constexpr Engine::Vector2Int kDefaultNumbersRange{1, 10};

    Engine::Vector2Int _numbersRange = kDefaultNumbersRange;
    Engine::Ref<Engine::UI::Text> _taskLabel;
    Engine::Ref<Engine::Transform> _buttonsRoot;
    Engine::Ref<Engine::UI::Button> _closeButton;

    Engine::Event<> OnCorrectAnswered;
    Engine::Event<> OnWrongAnswered;

    void Awake() override;
    void OnShowed(bool instant) override;

    virtual void UpdateTask();
    virtual void CompleteTask(bool correct);

    // Bound to each number button with its own label.
    void SelectNumber(Engine::UI::Text* label);
    void CloseButtonClick();

    // `count` distinct numbers, one of them the sum of two fresh addends, shuffled. At most as many
    // as the range has distinct values.
    std::vector<int> GetRandomNumbers(int count);

    int firstNumber() const { return _firstNumber; }
    int secondNumber() const { return _secondNumber; }
    const std::vector<Engine::Ref<Engine::UI::Button>>& buttons() const { return _buttons; }
    // A tap is awaited (not judging).
    bool IsWaitingForTap() const { return bool(_clickCompletionSource); }

private:
    Tavo::Core::Asyncs::Promise<> Scenario();
    int CorrectNumber() const { return _firstNumber + _secondNumber; }
    // The range to draw from: the designer's, or the default when it is empty.
    Engine::Vector2Int NumbersRange() const;
    // How many distinct answers the range allows: the sum and the distractors in [2X, 2Y).
    int MaxAnswers() const;

    std::vector<Engine::Ref<Engine::UI::Button>> _buttons;
    Tavo::Core::Asyncs::PromiseCompletionSource<std::string> _clickCompletionSource;
    int _firstNumber = 0;
    int _secondNumber = 0;
};

}  // namespace Pigmo::UI::Windows::Parental
