#pragma once
// A camera drawing a 20 x 20 world-unit view into a 20 x 20 render texture, so world (x, y) is
// pixel (x + 10, y + 10), and helpers to place sprites in it.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/TestApp.h"

namespace TestSupport {

inline Engine::TexturePtr SolidTexture(int w, int h, Engine::Color32 c,
                                       Engine::FilterMode f = Engine::FilterMode::Point) {
    auto t = Engine::Texture::Create(w, h);
    t->Fill(c);
    t->set_filterMode(f);
    return t;
}

class RenderTest : public AppTest {
protected:
    RenderTest() {
        target = Engine::RenderTexture::Create(20, 20, 0, "Target");
        auto* g = Engine::GameObject::Create("Camera");
        g->transform()->set_position({0, 0, -10});
        camera = g->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(10);
        camera->set_targetTexture(target);
        camera->set_backgroundColor(Engine::Color::clear());
        camera->set_enabled(false);  // rendered on demand
    }
    // A sprite of `tex` at one world unit per texel, pivot in the centre.
    Engine::SpriteRenderer* AddSprite(const std::string& name, Engine::TexturePtr tex, Engine::Vector3 pos) {
        auto* g = Engine::GameObject::Create(name);
        g->transform()->set_position(pos);
        auto* r = g->AddComponent<Engine::SpriteRenderer>();
        r->set_sprite(Engine::Sprite::Create(std::move(tex), 1.0f));
        return r;
    }
    Engine::Color32 Px(int x, int y) const { return target->GetPixel32(x, y); }
    // Pixels of the target that are not transparent black.
    int Covered() const {
        int n = 0;
        for (auto& p : target->GetPixels32()) n += p.a != 0;
        return n;
    }

    Engine::RenderTexturePtr target;
    Engine::Camera* camera = nullptr;
};

}  // namespace TestSupport

namespace Engine {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace Engine
