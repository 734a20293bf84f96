#pragma once
// Serialisable wrappers: a date-time and a time span kept as 64-bit integers (0 means empty),
// a value that stands for no value, and a scene reference by path.
// A date-time is the device's local calendar time; its stored form is its count of
// 100-nanosecond ticks since 0001-01-01 00:00 (the binary form of an unspecified-kind date).

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/platform/Platform.h"

namespace Tavo::Core {

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

namespace DateTimeTicks {
int64_t FromDateTime(const Engine::LocalDateTime& value);
Engine::LocalDateTime ToDateTime(int64_t ticks);
}  // namespace DateTimeTicks

class DateTimeProxy {
public:
    int64_t _value = 0;

    DateTimeProxy() = default;
    explicit DateTimeProxy(const Engine::LocalDateTime& value) { set_value(value); }

    bool isEmpty() const { return _value == 0; }
    Engine::LocalDateTime value() const { return DateTimeTicks::ToDateTime(_value); }
    void set_value(const Engine::LocalDateTime& value) { _value = DateTimeTicks::FromDateTime(value); }
};

class TimeSpanProxy {
public:
    int64_t _value = 0;

    TimeSpanProxy() = default;
    explicit TimeSpanProxy(TimeSpan value) : _value(value.count()) {}

    bool isEmpty() const { return _value == 0; }
    TimeSpan value() const { return TimeSpan(_value); }
    void set_value(TimeSpan value) { _value = value.count(); }
};

struct VoidType {
    static const VoidType empty;
    constexpr bool operator==(const VoidType&) const = default;
};
inline constexpr VoidType VoidType::empty{};

class SceneField {
public:
    std::string scenePath;

    const std::string& ScenePath() const { return scenePath; }
    void set_ScenePath(std::string path) { scenePath = std::move(path); }
    bool isNull() const { return scenePath.empty(); }
    operator const std::string&() const { return scenePath; }
};

}  // namespace Tavo::Core
