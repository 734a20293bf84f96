#include <gtest/gtest.h>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/common/TestApp.h"

using Engine::Rigidbody2D;
using Engine::Vector2;

namespace {
class Rigidbody2DTest : public TestSupport::AppTest {
protected:
    Rigidbody2D* Body(const char* name, Engine::Vector3 at) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->set_position(at);
        return go->AddComponent<Rigidbody2D>();
    }
};

// Records the body's position when it gets its FixedUpdate, and hears triggers.
class StepProbe : public Engine::Component, public Engine::TriggerHandler2D {
public:
    Rigidbody2D* body = nullptr;
    std::vector<float> seenX;
    int entered = 0;
    void FixedUpdate() override { seenX.push_back(body->position().x); }
    void OnTriggerEnter2D(Engine::Collider2D*) override { ++entered; }
    void OnTriggerExit2D(Engine::Collider2D*) override {}
};
}  // namespace

TEST_F(Rigidbody2DTest, ADynamicBodyMovesByItsVelocityAtEachFixedStep) {
    auto* body = Body("Ball", {1, 2, 5});
    body->set_velocity({10, -5});
    body->set_angularVelocity(90);
    app.time().fixedDeltaTime = 0.02f;
    app.RunFrame(0.1f);  // five fixed steps
    EXPECT_NEAR(body->position().x, 2, 1e-4f);
    EXPECT_NEAR(body->position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(body->rotation(), 9, 1e-3f);
    EXPECT_FLOAT_EQ(body->transform()->position().z, 5);  // depth is the transform's own

    body->gameObject()->SetActive(false);
    app.RunFrame(0.1f);
    EXPECT_NEAR(body->position().x, 2, 1e-4f);  // an inactive body stays
}

TEST_F(Rigidbody2DTest, AKinematicBodyMovesOnlyWhereItIsMovedAtTheNextStep) {
    auto* body = Body("Lift", {0, 0, 0});
    body->set_isKinematic(true);
    body->set_velocity({100, 0});
    body->MovePosition({3, 4});
    body->MoveRotation(45);
    EXPECT_EQ(body->position(), (Vector2{0, 0}));  // not before the step
    app.time().fixedDeltaTime = 0.02f;
    app.RunFrame(0.02f);
    EXPECT_EQ(body->position(), (Vector2{3, 4}));
    EXPECT_NEAR(body->rotation(), 45, 1e-3f);
    app.RunFrame(0.1f);
    EXPECT_EQ(body->position(), (Vector2{3, 4}));  // its velocity does not move it
}

TEST_F(Rigidbody2DTest, BodiesMoveAfterFixedUpdateAndBeforeTheTriggerStep) {
    auto* body = Body("Ball", {0, 0, 0});
    body->gameObject()->AddComponent<Engine::CircleCollider2D>()->set_radius(0.1f);
    auto* probe = body->gameObject()->AddComponent<StepProbe>();
    probe->body = body;
    auto* gate = Engine::GameObject::Create("Gate");
    gate->transform()->set_position({1, 0, 0});
    auto* box = gate->AddComponent<Engine::BoxCollider2D>();
    box->set_isTrigger(true);
    box->set_size({0.2f, 1});
    app.time().fixedDeltaTime = 0.02f;
    app.RunFrame(0);  // started: FixedUpdate from the next step on
    body->set_velocity({50, 0});  // one unit per 0.02 s step
    app.RunFrame(0.02f);
    ASSERT_EQ(probe->seenX.size(), 1u);
    EXPECT_EQ(probe->seenX[0], 0);  // FixedUpdate saw the body before it moved
    EXPECT_EQ(probe->entered, 1);   // the same step's triggers saw it after
}
