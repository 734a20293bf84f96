/*
 * Runs particle systems frame by frame and checks how many particles live, and captures the screen
 * and single cameras as images. Particle counts follow from rate times elapsed time, so the frame
 * length passed to Frames() matters as much as the number of frames. Captures are compared with
 * known pixels, with each other and with a PNG read back from disk.
 */
#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using TestSupport::RenderTest;

namespace {
ParticleSystem* AddSystem(const char* name, Transform* parent = nullptr) {
    // Stays open until the function returns, so the settings below, playOnAwake among them, are
    // all made inside it.
    App::BuildScope scope(App::Current());
    auto* g = GameObject::Create(name, parent);
    auto* p = g->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->rateOverTime = 30;
    p->startLifetime = 0.5f;
    p->startSize = 1;
    p->startColor = Color(1, 0.5f, 0, 1);
    p->startSpeed = 0;
    return p;
}
}  // namespace

TEST_F(RenderTest, ParticlesEmitDieAndStopWithTheirChildren) {
    auto* root = AddSystem("Fireworks");
    root->transform()->set_position({0.5f, 0.5f, 0});
    auto* child = AddSystem("Sparks", root->transform());
    EXPECT_FALSE(root->isPlaying());
    root->Play();
    // Play() without an argument starts the children too; passing false, as further down, leaves
    // them alone.
    EXPECT_TRUE(child->isPlaying());
    Frames(10, 0.02f);  // 0.2 s at 30 a second
    // 0.2 s * 30 = 6, and none has reached its lifetime of 0.5 s yet.
    EXPECT_EQ(root->particleCount(), 6);
    EXPECT_EQ(child->particleCount(), 6);
    camera->Render();
    EXPECT_GT(Covered(), 0);
    EXPECT_EQ(Px(10, 10).g, 128);  // tinted

    root->Stop(false);  // the root stops emitting, its particles fly on
    Frames(10, 0.02f);
    // A stopped system still counts as playing while particles are alive.
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(root->isEmitting());
    EXPECT_TRUE(child->isEmitting());
    Frames(20, 0.02f);  // past the lifetime
    // 0.2 s and 0.4 s have passed since the stop, more than the 0.5 s that the youngest particle
    // lives.
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_FALSE(root->isPlaying());

    root->Play();
    Frames(5, 0.02f);
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);

    root->loop = false;
    root->duration = 0.1f;
    root->Play(false);
    Frames(10, 0.02f);
    EXPECT_FALSE(root->isEmitting());
    // 0.1 s * 30 = 3, and after 0.2 s all three are still within their lifetime.
    EXPECT_EQ(root->particleCount(), 3);  // emitted for 0.1 s only
    root->Clear(false);
    EXPECT_FALSE(root->isPlaying());
}

TEST_F(RenderTest, ScreenshotsOfTheFrameAndOfOneCamera) {
    Screen::SetResolution(8, 6);
    auto* g = GameObject::Create("Main");
    g->transform()->set_position({0, 0, -10});
    auto* main = g->AddComponent<Camera>();
    // Six units fill the six rows, so one unit is one pixel and the square at -3, 2 touches the
    // top and left edges.
    main->set_orthographicSize(3);
    main->set_backgroundColor(Color(0, 0, 1, 1));
    AddSprite("S", TestSupport::SolidTexture(2, 2, {255, 255, 255, 255}), {-3, 2, 0});
    Image frame = Screenshot::CaptureScreen();
    ASSERT_EQ(frame.width, 8);
    // Top-down rows: the white square is in the top-left corner.
    EXPECT_EQ(frame.row(0)[0], 255);
    EXPECT_EQ(frame.row(5)[2], 255);  // blue background at the bottom
    EXPECT_EQ(frame.row(5)[0], 0);

    Image alone = Screenshot::CaptureCamera(*main);
    EXPECT_EQ(alone.pixels, frame.pixels);
    // The camera draws to the screen again after the capture, with no target left set on it.
    EXPECT_EQ(main->targetTexture(), nullptr);
    // A camera with a target is captured at that target's size, not the screen's.
    EXPECT_EQ(Screenshot::CaptureCamera(*camera).width, 20);

    auto path = dataDir.path() / "shots" / "frame.png";
    Screenshot::WritePng(frame, path);
    Image back = ImageCodec::Decode(Files::ReadAllBytes(path));
    EXPECT_EQ(back.pixels, frame.pixels);
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}
