/*
 * Drives a ToolController through strokes and reads the outcome from the sprite renderers it
 * places, scales and tints. Each test fills in a ToolOptions, passes its address to BeginPaint,
 * then calls Paint with a new point and a frame time. The fixture's four renderers are the stamps
 * a stroke can show, so every check is made on those objects or on the two shared materials.
 */
#include <gtest/gtest.h>

#include "coloring/tools/ToolController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Coloring;

namespace {

class ToolControllerTest : public TestSupport::AppTest {
protected:
    ToolControllerTest() {
        controller = Engine::GameObject::Create("Tools")->AddComponent<ToolController>();
        // Four stamps are the pool for all tests, so the indexes given to Pos and Shown must stay
        // within 0 to 3.
        for (int i = 0; i < 4; ++i)
            controller->_spriteRenderers.push_back(
                Engine::GameObject::Create("Stamp")->AddComponent<Engine::SpriteRenderer>());
        controller->_drawMaterial = Engine::Material::Create("Paint/Stamp");
        controller->_eraseMaterial = Engine::Material::Create("Paint/Erase");
        // Renderers and materials are assigned first, so that Initialize finds them in place.
        controller->Initialize();
    }
    Engine::Vector3 Pos(int i) {
        return controller->_spriteRenderers[size_t(i)]->transform()->localPosition();
    }
    bool Shown(int i) { return controller->_spriteRenderers[size_t(i)]->enabled(); }

    ToolController* controller;
};

}  // namespace

TEST_F(ToolControllerTest, StampsAreSpacedAlongTheMove) {
    ToolOptions tool;
    tool._move = true;
    tool._repeatCount = 4;
    controller->BeginPaint(&tool, {0, 0});
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    // The stamps divide the move into four equal steps from its start: x is 0, 0.03, 0.06 and
    // 0.09. The end point 0.12 itself gets no stamp.
    controller->Paint({0.12f, 0}, 0.016f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shown(i));
        EXPECT_FLOAT_EQ(Pos(i).x, 0.12f * float(i) / 4) << i;
    }
    EXPECT_TRUE(controller->Rendering());
    // A move of exactly the minimum distance hides everything and draws nothing.
    controller->Paint({0.12f, 0.05f}, 0.016f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(i));
    EXPECT_FALSE(controller->Rendering());
    controller->EndPaint();
    EXPECT_EQ(controller->CurrentTool(), nullptr);
}

TEST_F(ToolControllerTest, RepeatCountLimitsTheStampsAndZeroSpacingUsesTheLimit) {
    struct Case {
        int repeatCount;
        float repeatDist;
        int moved;
    };
    // The move below is about 0.71 long. A spacing of 0.05 would fit many stamps, but a repeat
    // count of 1 keeps one; spacings of 0 and -1 give the full count; a spacing of 1.0, longer
    // than the move, gives 2.
    for (Case c : {Case{1, 0.05f, 1}, Case{4, 0.0f, 4}, Case{3, -1.0f, 3}, Case{4, 1.0f, 2}}) {
        ToolOptions tool;
        tool._move = true;
        tool._repeatCount = c.repeatCount;
        tool._repeatDist = c.repeatDist;
        controller->BeginPaint(&tool, {0, 0});
        controller->Paint({0.5f, 0.5f}, 0.016f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(i), i < c.moved) << c.repeatCount << " " << i;
        // The controller was given a pointer to this iteration's tool, so the stroke ends before
        // the tool goes out of scope.
        controller->EndPaint();
    }
}

TEST_F(ToolControllerTest, OnceToolsStayPutAndNonMovingStampsSitAtTheCentre) {
    ToolOptions fill;
    fill._once = true;
    fill._tile = true;
    fill._size = {16, 12};
    // The stroke starts away from the origin, so a zero position shows that the point was ignored
    // and not merely equal.
    controller->BeginPaint(&fill, {3, 2});
    EXPECT_EQ(Pos(0), (Engine::Vector3{0, 0, 0}));
    controller->Paint({5, 5}, 0.016f);
    EXPECT_EQ(Pos(0), (Engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(controller->Rendering());
    EXPECT_EQ(controller->_spriteRenderers[0]->drawMode(), Engine::SpriteDrawMode::Tiled);
}

TEST_F(ToolControllerTest, AnimatedStampGrowsQuadraticallyThenEnds) {
    ToolOptions tool;
    tool._animated = true;
    tool._scale = {2, 2};
    tool._animationDuration = 0.1f;
    controller->BeginPaint(&tool, {1, 1});
    EXPECT_FLOAT_EQ(controller->_spriteRenderers[0]->transform()->localScale().x, 0.01f);
    // Half of the 0.1 s duration has passed: 0.5 squared is 0.25, and 0.25 times the scale 2 is
    // 0.5.
    controller->Paint({1, 1}, 0.05f);
    EXPECT_FLOAT_EQ(controller->_spriteRenderers[0]->transform()->localScale().x, 0.5f);  // 25 % of 2
    // The total is now 0.11 s, past the duration, so the scale stops at the full 2. The animation
    // still counts as running in this frame and ends with the next Paint.
    controller->Paint({1, 1}, 0.06f);
    EXPECT_FLOAT_EQ(controller->_spriteRenderers[0]->transform()->localScale().x, 2.0f);
    EXPECT_TRUE(controller->AnimationRunning());
    controller->Paint({1, 1}, 0.016f);
    EXPECT_FALSE(controller->AnimationRunning());
}

TEST_F(ToolControllerTest, ColorPatternAndMaterialsComeFromTheTool) {
    auto colors = std::make_shared<ColorCollection>();
    colors->_colors = {Engine::Color(1, 0, 0, 1), Engine::Color(0, 1, 0, 1)};
    auto patterns = std::make_shared<TextureCollection>();
    patterns->_textures = {Engine::Texture::Create(4, 4)};
    ToolOptions tool;
    tool._defaultColor = Engine::Color(0, 0, 1, 1);
    EXPECT_EQ(tool.Color(), Engine::Color(0, 0, 1, 1));  // no collection
    tool.colorCollection = colors;
    tool._colorIndex = 1;
    EXPECT_EQ(tool.Color(), Engine::Color(0, 1, 0, 1));
    // These are the nearest indexes outside the valid range 0 to 1; both fall back to the default
    // color.
    for (int index : {-1, 2}) {
        tool._colorIndex = index;
        EXPECT_EQ(tool.Color(), Engine::Color(0, 0, 1, 1)) << index;
    }
    EXPECT_EQ(tool.Pattern(), nullptr);  // no collection, whatever the index
    tool.patternCollection = patterns;
    EXPECT_EQ(tool.Pattern(), patterns->_textures[0]);
    tool._patternIndex = -1;
    EXPECT_EQ(tool.Pattern(), nullptr);

    tool._patternIndex = 0;
    tool._colorIndex = 0;
    tool._alpha = 0.5f;
    tool._erase = true;
    tool._randomRotate = true;
    controller->BeginPaint(&tool, {0, 0});
    // Red comes from the collection and the 0.5 from the tool's _alpha.
    EXPECT_EQ(controller->_spriteRenderers[0]->color(), Engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(controller->_spriteRenderers[0]->sharedMaterial(), controller->SharedEraseMaterial());
    // The pattern is set on the draw material even though this tool erases.
    EXPECT_EQ(controller->SharedDrawMaterial()->GetTexture("_PatternTex"), patterns->_textures[0]);
    float angle = controller->_spriteRenderers[0]->transform()->localEulerAngles().z;
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
    // The random rotation is a whole number of degrees.
    EXPECT_EQ(angle, std::floor(angle));
}
