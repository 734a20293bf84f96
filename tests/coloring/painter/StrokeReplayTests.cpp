// Recorded strokes replayed through the touch input and checked against hashes of the canvas
// bytes. A changed hash means the painting a child gets has changed: look at the pixels, then
// update the hash on purpose. bench/ replays the same file for its frame-step figure.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "tests/coloring/painter/PainterFixture.h"

using namespace PainterFixtures;

namespace {

class StrokeReplayTest : public PainterTest {
protected:
    void Replay(const char* file) {
        auto script = Engine::ScriptedInput::Load(
            (std::filesystem::path(PIGMO_TEST_DATA_DIR) / "coloring/data/strokes" / file).string());
        const float dt = 1.0f / 60.0f;
        double time = 0;
        for (int frame = 0; frame < 2000 && !(script.finished() && time > script.endTime() + 0.1); ++frame) {
            script.Feed(time, Engine::InputQueue::Main(), Engine::Screen::width(), Engine::Screen::height());
            Frames(1, dt);
            time += dt;
        }
    }
};

}  // namespace

TEST_F(StrokeReplayTest, WaveStrokesGiveTheRecordedCanvas) {
    Start();
    Replay("wave.txt");
    EXPECT_EQ(PaintedRegions(), (std::vector<int>{C, A}));
    EXPECT_EQ(painter->UndoCount(), 2);
    EXPECT_EQ(Hash(Live()), 0xc5922f0da38e1088ull) << std::hex << Hash(Live());
}

TEST_F(StrokeReplayTest, SoftGlitterAndPaperStrokesGiveTheRecordedCanvas) {
    // A soft round brush at half alpha, a glitter pattern and paper grain: every multiply and
    // the blend's rounding take part.
    std::vector<Engine::Color32> disc(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            float dx = float(x) - 3.5f, dy = float(y) - 3.5f;
            float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 4.0f);
            disc[size_t(y * 8 + x)] = {255, 255, 255, uint8_t(a * 255)};
        }
    ToolOptions& brush = painter->_toolOptions[0];
    brush._brushSprite = Engine::Sprite::Create(Engine::Texture::FromPixels(8, 8, disc, "Soft"), 4);
    brush._alpha = 0.5f;
    brush._usePaper = true;
    std::vector<Engine::Color32> grain(16);
    for (size_t i = 0; i < grain.size(); ++i) grain[i] = {255, 255, 255, uint8_t(200 + (i * 37) % 56)};
    painter->_paperTexture = Engine::Texture::FromPixels(4, 4, grain, "Paper");
    std::vector<Engine::Color32> sparkle{
        {255, 240, 120, 255}, {255, 255, 255, 90}, {200, 160, 255, 200}, {0, 0, 0, 0}};
    auto glitter = std::make_shared<TextureCollection>();
    glitter->_textures = {Engine::Texture::FromPixels(2, 2, sparkle, "Glitter")};
    brush.patternCollection = glitter;
    brush._patternScale = {3, 3};
    Start();
    Replay("wave.txt");
    EXPECT_EQ(PaintedRegions(), (std::vector<int>{C, A}));
    EXPECT_EQ(Hash(Live()), 0xed15cbd25f4acc56ull) << std::hex << Hash(Live());
}
