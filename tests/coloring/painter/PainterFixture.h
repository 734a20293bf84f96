#pragma once
// A painter on a tiny picture, played through touches on a 192 x 108 screen (10 px a world unit
// from the centre; small, so compositing the screen each frame stays cheap). The picture is 32 x 16 fill-map
// pixels shown 1:1 on a 32 x 16 canvas over a 16 x 8 paint area (2 canvas px a world unit):
//   region A = 255: the left half;  ink column at x 15..16;
//   region B = 254: the right half below the ink row at y 7..8;  region C = 253: above it.
// A and C meet across the ink column in the top half, so a blend of their ids names B.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coloring/painter/PainterRig.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/coloring/fillmap/FillMapFixtures.h"
#include "tests/common/TestApp.h"

namespace PainterFixtures {

using namespace Pigmo::Minigames::Coloring;

inline constexpr uint8_t A = 255, B = 254, C = 253;

inline std::vector<std::string> PictureRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < 16; ++i) {
        int y = 15 - i;
        std::string r(32, '#');
        r[15] = r[16] = '.';
        if (y == 7 || y == 8)
            for (int x = 17; x < 32; ++x) r[size_t(x)] = '.';
        rows.push_back(r);
    }
    return rows;
}

inline uint64_t Hash(const Engine::Texture& t) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < t.byteSize(); ++i) h = (h ^ t.data()[i]) * 1099511628211ull;
    return h;
}

inline Engine::SpritePtr SolidBrush(int px, float ppu, uint8_t alpha = 255) {
    std::vector<Engine::Color32> pixels(size_t(px) * size_t(px), Engine::Color32{255, 255, 255, alpha});
    auto tex = Engine::Texture::FromPixels(px, px, pixels, "Brush");
    return Engine::Sprite::Create(tex, ppu);
}

class PainterTest : public TestSupport::AppTest {
protected:
    PainterTest() {
        Engine::Screen::SetResolution(192, 108);
        auto* camGo = Engine::GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        camera = camGo->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(5.4f);
        camera->set_backgroundColor({1, 1, 1, 1});
        PainterRigOptions o;
        o.paintSize = {16, 8};
        o.textureSize = {32, 16};
        o.previewTextureSize = {16, 8};
        o.stampPool = 8;
        painter = BuildPainterRig(camera, o);
        colors = std::make_shared<ColorCollection>();
        colors->_colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        painter->_toolOptions = {BrushTool(), FillTool()};
        level = std::make_shared<ColoringLevelConfig>();
        level->_textureRLEAsset = std::make_shared<TextureRLEAsset>(
            FillMapFixtures::MakeAsset(FillMapFixtures::FromRows(PictureRows()), "Tiny"));
    }
    ~PainterTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    ToolOptions BrushTool() {
        ToolOptions t;
        t._type = PaintTool::Brush;
        t._move = true;
        t._repeatCount = 8;
        t._brushSprite = SolidBrush(4, 2);  // 2 x 2 units = 4 x 4 canvas px
        t.colorCollection = colors;
        return t;
    }
    ToolOptions FillTool() {
        ToolOptions t;
        t._type = PaintTool::Fill;
        t._once = true;
        t._tile = true;
        t._size = {16, 8};
        t._brushSprite = SolidBrush(4, 0.25f);  // one tile covers the paint area
        t.colorCollection = colors;
        t._colorIndex = 1;
        return t;
    }

    void Start(bool run = true) {
        painter->Initialize(level);
        painter->Load(dataDir.path().string());
        if (run) runPromise = painter->Run();
        Frames(1);
    }

    // World point of the paint area to screen pixels.
    static Engine::Vector2 Screen(Engine::Vector2 world) { return {96 + world.x * 10, 54 + world.y * 10}; }
    // Canvas pixel centre to world.
    static Engine::Vector2 WorldOfPixel(float px, float py) { return {px / 2 - 8, py / 2 - 4}; }

    void Push(Engine::InputEventType type, Engine::Vector2 world, int finger = 0) {
        Engine::InputEvent e;
        e.type = type;
        e.device = Engine::PointerDevice::Touch;
        e.button = finger;
        e.position = Screen(world);
        Engine::InputQueue::Main().Push(e);
    }
    void Stroke(Engine::Vector2 from, Engine::Vector2 to, int steps = 6) {
        Push(Engine::InputEventType::PointerDown, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Push(Engine::InputEventType::PointerMove,
                 Engine::Vector2::LerpUnclamped(from, to, float(i) / float(steps)));
            Frames(1);
        }
        Push(Engine::InputEventType::PointerUp, to);
        Frames(2);  // a lifted finger still counts in the frame it lifts
    }
    void Tap(Engine::Vector2 at) { Stroke(at, at, 0); }

    const Engine::Texture& Live() const { return *painter->LiveCanvas(); }
    Engine::Color32 Px(int x, int y) const { return Live().GetPixel32(x, y); }
    bool Painted(int x, int y) const { return Px(x, y).a != 0; }
    uint8_t Region(int x, int y) const { return painter->Regions()->IdAt(x, y); }
    std::vector<uint8_t> Bytes() const { return {Live().data(), Live().data() + Live().byteSize()}; }
    // Every painted pixel's region, once each.
    std::vector<int> PaintedRegions() const {
        std::vector<int> out;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                if (Painted(x, y) && std::find(out.begin(), out.end(), Region(x, y)) == out.end())
                    out.push_back(Region(x, y));
        std::sort(out.begin(), out.end());
        return out;
    }

    Engine::Camera* camera;
    PaintController* painter;
    std::shared_ptr<ColorCollection> colors;
    std::shared_ptr<ColoringLevelConfig> level;
    Tavo::Core::Asyncs::Promise<> runPromise;
};

}  // namespace PainterFixtures
