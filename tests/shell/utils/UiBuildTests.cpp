/*
 * Checks both outcomes of an icon lookup: the listed pictures load and have visible content, while
 * an unknown name is logged and leaves an image that is neither seen nor tapped.
 */
#include <string>

#include <gtest/gtest.h>

#include "shell/sections/SectionScenes.h"
#include "shell/utils/UiBuild.h"
#include "tests/common/TestApp.h"

namespace {

using namespace Pigmo::Utils::UiBuild;

class UiBuildTest : public TestSupport::AppTest {};

// Every control's picture the scenes ask for is in the content, square and not blank, so no
// button falls back to a plain shape.
TEST_F(UiBuildTest, EveryControlsIconIsInTheContent) {
    std::vector<std::string> names = {"Back", "Undo", "Trash", "Eraser", "Brush", "Bucket",
                                      "Pattern", "Glitter", "Collections", "Close"};
    // Section icons come from the section table, so a new section is covered without a change
    // here.
    for (const auto& section : Pigmo::Sections::kSections) names.push_back(section.icon);
    for (const auto& name : names) {
        auto sprite = Icon(name);
        // A failed assert ends the test here, before the texture is dereferenced.
        ASSERT_TRUE(sprite && sprite->texture()) << name;
        const auto& texture = *sprite->texture();
        EXPECT_EQ(texture.width(), texture.height()) << name;
        int opaque = 0;
        for (int y = 0; y < texture.height(); y += 4)
            for (int x = 0; x < texture.width(); x += 4) opaque += texture.GetPixel32(x, y).a > 128;
        // Sampling each fourth pixel both ways reads a sixteenth of the picture, and over a tenth
        // of that must be opaque. At 256 by 256, that means more than 409 of 4096 samples.
        EXPECT_GT(opaque, texture.width() * texture.height() / 16 / 10) << name << " is nearly blank";
    }
}

TEST_F(UiBuildTest, AMissingIconIsLoggedAndLeavesAnInvisibleImage) {
    auto* parent = Engine::GameObject::Create("Parent");
    parent->AddComponent<Engine::UI::RectTransform>();
    Engine::UI::Image* image = nullptr;
    {
        Engine::App::BuildScope scope(app);
        image = AddIcon("Icon", parent->transform(), {0, 0}, {50, 50}, "NoSuchIcon");
    }
    EXPECT_EQ(image->color().a, 0.0f);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_TRUE(log.Contains("ui/icons/NoSuchIcon is missing"));
}

}  // namespace
