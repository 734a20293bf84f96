/*
 * Builds a swatch panel in code next to the painter from AnimatedTest and checks that clicks on
 * the panel reach the painter. SetUp replaces one tool's config before StartPainter, then wires
 * the panel's roots, templates and buttons by hand. The test calls Initialize before it reads the
 * button lists or clicks anything. Tool clicks decide which swatch list is visible, and swatch
 * clicks change the current tool's entry, so both the panel's and the painter's state are compared
 * after the clicks.
 */
#include <gtest/gtest.h>

#include "animated/ui/UI_PaintController.h"
#include "engine/ui/Canvas.h"
#include "shell/utils/UiBuild.h"
#include "tests/animated/AnimatedFixture.h"

using namespace AnimatedFixtures;
namespace B = Pigmo::Utils::UiBuild;

namespace {
// The lambda keeps the `face` pointer, not a copy of its text, so the text must outlive the
// template. The string literals passed in SetUp do.
Engine::Template SwatchTemplate(const char* face) {
    return {std::string("Templates/Test/") + face, [face](Engine::Transform* parent) {
                auto* rt = B::AddRect("Swatch", parent, {0, 0}, {40, 40});
                rt->gameObject()->AddComponent<Engine::UI::Image>();
                rt->gameObject()->AddComponent<Engine::UI::Button>();
                B::AddRect("Selector", rt->transform(), {0, 0}, {40, 40});
                B::AddImage(face, rt->transform(), {0, 0}, {30, 30}, kWhite);
                return rt->gameObject();
            }};
}
}  // namespace

class AnimatedPanelTest : public AnimatedTest {
protected:
    void SetUp() override {
        BuildPainter();
        // Three entries in slot 2 are what the test later counts as three pattern buttons.
        auto patterns = Tool({kWhite, kWhite, kWhite}, true, SolidSquareSprite(4, 1));
        painter->_paintToolConfigs[2] = patterns;
        StartPainter();
        Engine::App::BuildScope scope(app);
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* rect = B::AddStretched("Panel", canvas->transform());
        panel = rect->gameObject()->AddComponent<UI_PaintController>();
        panel->_paintController = painter;
        Engine::Transform *c = nullptr, *p = nullptr, *g = nullptr;
        // Walks the addresses of the three root pointers, so one pass fills a root and also stores
        // its list. The push order fixes the panel indices: 0 colors, 1 patterns, 2 glitter.
        for (auto** root : {&c, &p, &g}) {
            auto* list = B::AddRect("List", rect->transform(), {0, 0}, {50, 400});
            *root = list->transform();
            panel->_panelRectTransforms.push_back(list);
        }
        panel->_colorButtonRoot = c;
        panel->_patternButtonRoot = p;
        panel->_glitterButtonRoot = g;
        panel->_colorButtonTemplate = SwatchTemplate("Color");
        panel->_patternButtonTemplate = SwatchTemplate("Pattern");
        panel->_glitterButtonTemplate = SwatchTemplate("Pattern");
        for (int i = 0; i < 6; ++i) {
            auto* b = B::AddRect("Tool" + std::to_string(i), rect->transform(), {0, 0}, {50, 50});
            b->gameObject()->AddComponent<Engine::UI::Image>();
            panel->_toolButtons.push_back(b->gameObject()->AddComponent<Engine::UI::Button>());
        }
    }
    // Takes 0 to 2 only. PanelIndex() can be -1, which the cast would turn into a huge index.
    bool Shown(int panelIndex) const { return panel->_panelRectTransforms[size_t(panelIndex)]->gameObject()->activeSelf(); }
    UI_PaintController* panel = nullptr;
};

TEST_F(AnimatedPanelTest, ToolsChooseTheirPanelAndSwatchesTheirOwnEntry) {
    panel->Initialize(nullptr);
    EXPECT_EQ(panel->ColorButtons().size(), 2u);
    EXPECT_EQ(panel->PatternButtons().size(), 3u);
    EXPECT_EQ(panel->PanelIndex(), 0);  // tool 0 shows the colors
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(panel->GetTutorialColor(), nullptr) << "fewer than five swatches: nothing to point at";

    // Tool and panel indices differ: tool 2 opens panel 1.
    panel->ToolButtonClick(2);
    EXPECT_EQ(painter->ToolIndex(), 2);
    EXPECT_EQ(panel->PanelIndex(), 1);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    panel->PatternButtonClick(2);
    EXPECT_EQ(painter->CurrentTool()->ColorIndex(), 2);
    EXPECT_TRUE(panel->PatternSelectors()[2]->activeSelf());
    EXPECT_FALSE(panel->PatternSelectors()[0]->activeSelf());

    // Tools past slot 3 hide every swatch panel.
    panel->ToolButtonClick(4);
    EXPECT_EQ(panel->PanelIndex(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i));
    // Back to tool 0, so the click on tool 3 during the stroke has a known index to leave
    // unchanged.
    panel->ToolButtonClick(0);
    // A tool button during a stroke changes nothing.
    AimAtLowerLeft();
    Push(Engine::InputEventType::PointerDown, {0, 0});
    Frames(1);
    // Asserted because the refused click below proves nothing unless a stroke is under way.
    ASSERT_TRUE(painter->Paint());
    panel->ToolButtonClick(3);
    EXPECT_EQ(painter->ToolIndex(), 0);
    Push(Engine::InputEventType::PointerUp, {0, 0});
    Frames(2);
}
