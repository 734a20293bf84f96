#pragma once
// Small utilities: debug lines (handed to whatever debug view listens; nothing draws them
// otherwise), a device-independent time stamp, and position holders.

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platform/Platform.h"

namespace Tavo::CoreUtils::Sources::Core {

class DebugDraw {
public:
    static void DrawLine(Engine::Vector3 worldPosition0, Engine::Vector3 worldPosition1);
    // 32 straight segments around the point in its x-y plane.
    static void DrawCircle(Engine::Vector3 worldPosition, float worldR);
    // The debug view subscribes here.
    static Engine::Event<Engine::Vector3, Engine::Vector3>& lines();
};

// An uptime count in milliseconds and a local date-time in 100-nanosecond ticks.
struct IndependentTime {
    int ticks = 0;
    int64_t timeTicks = 0;

    Engine::LocalDateTime time() const;
    bool isEmpty() const { return ticks == 0 && timeTicks == 0; }
};

class IndependentTimeHelper {
public:
    static IndependentTimeHelper Default;

    // Days added to the local date (a debugging aid).
    int timeCheckOffset = 0;

    IndependentTime GetIndependentTime() const;
    void DebugNextDay() { ++timeCheckOffset; }
    // True when either is missing, or a's calendar date lies at least `days` days after b's.
    static bool IsEllapsedDays(const IndependentTime* a, const IndependentTime* b, int days);
    static int64_t CalcTicks(int64_t ticks100ns) { return ticks100ns / 10'000; }
};

class IPositionGetter {
public:
    virtual ~IPositionGetter() = default;
    virtual Engine::Vector3 position() const = 0;
};
class IPositionSetter {
public:
    virtual ~IPositionSetter() = default;
    virtual void set_position(Engine::Vector3 value) = 0;
};
class IVelocityGetter {
public:
    virtual ~IVelocityGetter() = default;
    virtual Engine::Vector3 velocity() const = 0;
};
class IVelocitySetter {
public:
    virtual ~IVelocitySetter() = default;
    virtual void set_velocity(Engine::Vector3 value) = 0;
};

class Position final : public IPositionGetter, public IPositionSetter {
public:
    Engine::Vector3 position() const override { return _position; }
    void set_position(Engine::Vector3 value) override { _position = value; }

private:
    Engine::Vector3 _position;
};

// Reads the position of the body given to it (x, y; z 0); a body that went reads as the origin.
class PositionGetterRigidbody final : public IPositionGetter {
public:
    explicit PositionGetterRigidbody(Engine::Rigidbody2D* body) : _rigidbody(body) {}
    Engine::Vector3 position() const override {
        Engine::Rigidbody2D* b = _rigidbody.get();
        if (!b) return {};
        Engine::Vector2 p = b->position();
        return {p.x, p.y, 0};
    }

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

}  // namespace Tavo::CoreUtils::Sources::Core
