/*
 * Checks that a queued clear pass turns the target transparent white before any sprite is drawn
 * and does not carry over to the next render. The fixture supplies a small camera and target, and
 * each test queues the pass, calls Render() itself and reads single pixels back.
 */
#include <gtest/gtest.h>

#include "coloring/tools/ClearRenderPass.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/TestApp.h"

using namespace Engine;
using Pigmo::Minigames::Coloring::ClearRenderPass;

namespace {

class ClearRenderPassTest : public TestSupport::AppTest {
protected:
    ClearRenderPassTest() {
        target = RenderTexture::Create(8, 8);
        auto* g = GameObject::Create("PaintCamera");
        g->transform()->set_position({0, 0, -10});
        camera = g->AddComponent<Camera>();
        // The view is 2 units tall on 8 pixels, so one unit covers 4 pixels.
        camera->set_orthographicSize(1);
        // With no clear by the camera itself, a changed corner pixel can only come from the pass.
        camera->set_clearFlags(CameraClearFlags::Nothing);
        camera->set_targetTexture(target);
        camera->set_enabled(false);  // rendered on demand only
        target->Fill({200, 0, 0, 255});
    }
    Color32 At(int x, int y) const { return target->GetPixel32(x, y); }

    RenderTexturePtr target;
    Camera* camera = nullptr;
};

TEST_F(ClearRenderPassTest, WipesTheTargetBeforeRenderersAndRunsOnce) {
    // A small stamp in the middle, drawn after the pass.
    auto tex = Texture::Create(2, 2);
    tex->Fill({0, 0, 255, 255});
    auto* stamp = GameObject::Create("Stamp")->AddComponent<SpriteRenderer>();
    stamp->set_sprite(Sprite::Create(tex, 2));  // one unit square: the middle 4x4 pixels

    camera->EnqueuePass(std::make_shared<ClearRenderPass>());
    camera->Render();
    EXPECT_EQ(At(0, 0), (Color32{255, 255, 255, 0}));
    EXPECT_EQ(At(4, 4), (Color32{0, 0, 255, 255}));

    // Without a new request the next render keeps what is there.
    stamp->gameObject()->SetActive(false);
    // A pass still queued here would wipe the blue pixel.
    camera->Render();
    EXPECT_EQ(At(4, 4), (Color32{0, 0, 255, 255}));
}

TEST_F(ClearRenderPassTest, PassQueuedFromThePreRenderEventRunsInThatRender) {
    // The event is static and the handler captures this test, hence the camera check and the
    // Unsubscribe below.
    auto c = Camera::onPreRender().Subscribe([this](Camera& cam) {
        if (&cam == camera) cam.EnqueuePass(std::make_shared<ClearRenderPass>());
    });
    camera->Render();
    Camera::onPreRender().Unsubscribe(c);
    EXPECT_EQ(At(7, 7), (Color32{255, 255, 255, 0}));
    EXPECT_STREQ(ClearRenderPass::CommandBufferName, "Clear Framebuffer");
}

}  // namespace
