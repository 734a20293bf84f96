/*
 * Checks a counter that writes the average frame rate of every ten frames into the Text on its own
 * object, using frames of fixed length.
 */
#include <gtest/gtest.h>

#include "core/components/TavoFpsCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/common/TestApp.h"

using Engine::GameObject;

namespace {
class TavoFpsCounterTest : public TestSupport::AppTest {
protected:
    TavoFpsCounterTest() {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* g = GameObject::Create("fps", canvas->transform());
        g->AddComponent<Engine::UI::RectTransform>();
        text = g->AddComponent<Engine::UI::Text>();
        text->set_text("-");
        g->AddComponent<Tavo::Core::TavoFpsCounter>();
    }
    Engine::UI::Text* text;
};
}  // namespace

TEST_F(TavoFpsCounterTest, ShowsTheRateEveryTenFramesRoundedHalfToEven) {
    // Ten frames of 0.4 s take 4 s, a rate of 2.5, which half-to-even rounding turns into 2 and
    // not 3.
    struct Case {
        float frameTime;
        const char* label;
    } cases[] = {
        {0.025f, "40"}, {0.4f, "2"}, {1.0f / 60, "60"}, {0.0f, "60"}};  // a zero timer keeps the label
    for (auto c : cases) {
        // The counter carries over from case to case, so each one must run exactly ten frames to
        // stay aligned with the update.
        app.RunFrames(9, c.frameTime);
        std::string before = text->text();
        app.RunFrame(c.frameTime);
        EXPECT_EQ(text->text(), c.label) << c.frameTime;
        if (c.frameTime == 0) {
            EXPECT_EQ(text->text(), before);
        }
    }
}
