#include <gtest/gtest.h>

#include "coloring/staticcoloring/StaticColoringTutorial.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::StaticColoring;

namespace {
class StaticColoringTutorialTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(StaticColoringTutorialTest, StepsCountOnlyInOrderAndEachOnce) {
    auto* tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<StaticColoringTutorial>();
    tutorial->CompleteTutorialStep(0);  // before the routine waits: ignored
    EXPECT_EQ(tutorial->StepIndex(), 0);
    tutorial->StartTutorial();
    tutorial->CompleteTutorialStep(1);  // out of order
    EXPECT_EQ(tutorial->StepIndex(), 0);
    tutorial->CompleteTutorialStep(0);
    EXPECT_EQ(tutorial->StepIndex(), 1);
    tutorial->CompleteTutorialStep(0);  // a second color tap
    tutorial->Fill_PaintEnd();
    tutorial->Fill_PaintEnd();  // two quick strokes complete the step once
    EXPECT_EQ(tutorial->StepIndex(), 2);
    tutorial->CompleteTutorialStep(4);  // choosing tool 2 at step 2 does not advance
    EXPECT_EQ(tutorial->StepIndex(), 2);
    tutorial->CompleteTutorialStep(2);
    tutorial->Brush_PaintEnd();
    EXPECT_EQ(tutorial->StepIndex(), 4);
    tutorial->CompleteTutorialStep(4);  // nothing waits for it
    EXPECT_EQ(tutorial->StepIndex(), 4);
}
