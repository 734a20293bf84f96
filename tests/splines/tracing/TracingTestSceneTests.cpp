/*
 * Drives the tracing test scene end to end with simulated touches, then checks the driver's state
 * and the rendered pixels. The fixture loads the scene and finds its driver; Touch pushes one
 * event and runs one frame, and Trace builds a whole drag from such touches. The test depends on
 * order: each finished stroke moves the driver on, so every later step acts on whichever handle is
 * then current.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "splines/tracing/SplinePathPoints.h"
#include "splines/tracing/TracingTestScene.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Game::LearnWrite;
using Engine::Vector3;

namespace {

// 960 x 540 under the scene's camera: 50 pixels a world unit.
class TracingSceneTest : public TestSupport::AppTest {
protected:
    TracingSceneTest() {
        Engine::Screen::SetResolution(960, 540);
        Engine::Rendering::Of(app).set_forceEveryFrame(true);
        RegisterTracingTestScene();
        app.LoadScene(kTracingTestScene);
        Frames(2);
        driver = app.FindObjectOfType<TracingTestDriver>();
    }
    // The resolution is static state that outlives the fixture, so it is put back for the tests
    // that follow.
    ~TracingSceneTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    // Maps world to screen pixels with y up from the centre: (2, -0.5) becomes (580, 245). The
    // frame run here gives each event an update of its own.
    void Touch(Engine::InputEventType type, Vector3 w) {
        Engine::InputEvent e;
        e.type = type;
        e.device = Engine::PointerDevice::Touch;
        e.position = {480 + w.x * 50, 270 + w.y * 50};
        Engine::InputQueue::Main().Push(e);
        Frames(1);
    }
    // Drags the current handle along its stroke up to `until`, releasing when `release`.
    void Trace(float until, bool release = true) {
        // Steps start from the handle's own Amount, so a second call carries on from where the
        // handle stands. From 0 to 0.5 that is 25 moves; the 1e-4 slack keeps rounding in the
        // repeated additions from dropping the last one.
        DragPoint* h = driver->CurrentHandle();
        ASSERT_NE(h, nullptr);
        const auto& geo = h->SplineGeometry();
        Touch(Engine::InputEventType::PointerDown, h->transform()->position());
        for (float u = h->Amount() + 0.02f; u <= until + 1e-4f; u += 0.02f)
            Touch(Engine::InputEventType::PointerMove, geo.GetPointInfo(u).position);
        // A full trace also moves 0.3 units past the end along the tangent, so the drag doesn't
        // stop right at the end point.
        if (until >= 1)
            Touch(Engine::InputEventType::PointerMove,
                  geo.GetPointInfo(1).position + geo.GetPointInfo(1).tangent.Normalized() * 0.3f);
        if (release) Touch(Engine::InputEventType::PointerUp, geo.GetPointInfo(until).position);
    }
    Engine::Image Shot(const char* name) {
        Engine::Image image = Engine::Screenshot::CaptureScreen();
        if (const char* dir = std::getenv("PIGMO_SCREENSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            Engine::Screenshot::WritePng(image, std::filesystem::path(dir) / name);
        }
        return image;
    }
    // Pixels of the letter A's ink (rose, unlike the orange handle) in the left quarter.
    static int RosePixels(const Engine::Image& image) {
        int n = 0;
        // At 960 pixels wide this scans columns 0 to 279, which is world x below -4.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width / 4 + 40; ++x) {
                const uint8_t* p = image.row(y) + size_t(x) * size_t(image.channels);
                n += p[0] > 200 && p[1] < 120 && p[2] > 80 && p[2] < 160;
            }
        return n;
    }
    TracingTestDriver* driver = nullptr;
};

}  // namespace

TEST_F(TracingSceneTest, TheLetterAIsTracedStrokeByStrokeAndAWrongMoveShakesTheHandle) {
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->_handles.size(), 8u);
    // A and B have three strokes, S and 8 one each
    EXPECT_EQ(driver->Current(), 0);
    EXPECT_EQ(RosePixels(Shot("tracing-before.png")), 0);

    // The pointer stays down so that the picture shows a stroke in mid-drag; the PointerUp below
    // ends it.
    Trace(0.5f, false);
    Engine::Image during = Shot("tracing-during.png");
    int half = RosePixels(during);
    EXPECT_GT(half, 200);
    auto* dots = driver->CurrentHandle()->transform()->parent()->Find("Dots");
    int hidden = 0;
    for (auto* d : dots->children()) hidden += d->localScale().x == 0;
    EXPECT_GE(hidden, 3);  // the dots passed are gone
    Touch(Engine::InputEventType::PointerUp, driver->CurrentHandle()->transform()->position());

    Trace(1);
    Frames(2);
    EXPECT_EQ(driver->Current(), 1);
    Trace(1);
    Frames(2);
    Trace(1);
    Frames(2);
    EXPECT_EQ(driver->Current(), 3);  // on to B
    Engine::Image after = Shot("tracing-after.png");
    EXPECT_GT(RosePixels(after), 2 * half);

    // A move far off B's first stroke shakes its knob sideways.
    DragPoint* b = driver->CurrentHandle();
    Touch(Engine::InputEventType::PointerDown, b->transform()->position());
    Touch(Engine::InputEventType::PointerMove, b->transform()->position() + Vector3{0, -0.3f, 0});
    Touch(Engine::InputEventType::PointerMove, b->transform()->position() + Vector3{2, -0.5f, 0});
    auto* knob = b->transform()->Find("Knob");
    float most = 0;
    // A shake swings back and forth, so the largest offset over 20 frames is kept; a single frame
    // could catch the knob near its centre.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        most = std::max(most, std::abs(knob->localPosition().x));
    }
    EXPECT_GT(most, 0.02f);
}
