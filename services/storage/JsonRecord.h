#pragma once
// JSON for plain saved records. TAVO_RECORD(Type, members...) inside a struct gives it a compact
// writer (members in declaration order) and an in-place overwrite that sets only the members
// present in the text and ignores unknown ones, so a file from an older build keeps the defaults
// of newer fields. Nested records are objects, vectors are arrays, enumerations numbers.
//
// OverwriteFromJson("", r) changes nothing; invalid JSON or a member of the wrong type raises
// and leaves the record as it was (the text is applied to a copy first). An integer member takes
// a JSON integer or a number with a fraction (cut toward zero, as older files may hold) only
// when it fits the member's type; NaN, 2e127 or 1e12 for an int32 raise.

#include <cmath>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavo::Storage {

using Json = nlohmann::ordered_json;

template <class T>
concept TavoRecord = std::default_initializable<T> && std::copyable<T> &&
    requires(const T& c, T& m, Json& j, const Json& cj) {
    { T::TavoRecordShortName() } -> std::convertible_to<const char*>;
    TavoRecordWrite(j, c);
    TavoRecordOverwrite(cj, m);
};

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

void RequireObject(const Json& j, const char* type);
void RequireArray(const Json& j, const char* member);
[[noreturn]] void IntegerOutOfRange(const Json& j, const char* member);

// A JSON number into an integer member, checked against the member's range first (a float
// outside it would be undefined behaviour to convert, an integer would wrap).
template <class T>
void ReadInteger(const Json& j, T& v, const char* member) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_float()) {
        const double d = j.get<double>();
        const double limit = std::ldexp(1.0, Limits::digits);  // 2^31 for int32_t, 2^32 for uint32_t
        const bool fits = Limits::is_signed ? d >= -limit && d < limit : d > -1.0 && d < limit;
        if (!fits) IntegerOutOfRange(j, member);
        v = static_cast<T>(d);
    } else if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) IntegerOutOfRange(j, member);
        v = static_cast<T>(u);
    } else if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        const bool fits = i >= 0 ? static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max())
                                 : Limits::is_signed && i >= static_cast<int64_t>(Limits::min());
        if (!fits) IntegerOutOfRange(j, member);
        v = static_cast<T>(i);
    } else {
        j.get_to(v);  // not a number: nlohmann names the type
    }
}

template <class T>
void WriteValue(Json& j, const T& v) {
    if constexpr (TavoRecord<T>) {
        TavoRecordWrite(j, v);
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        for (const auto& e : v) {
            Json item;
            WriteValue(item, e);
            j.push_back(std::move(item));
        }
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(v);
    } else {
        j = v;
    }
}

template <class T>
void ReadValue(const Json& j, T& v, const char* member) {
    if constexpr (TavoRecord<T>) {
        TavoRecordOverwrite(j, v);
    } else if constexpr (IsVector<T>::value) {
        RequireArray(j, member);
        T fresh;
        fresh.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type item{};
            ReadValue(e, item, member);
            fresh.push_back(std::move(item));
        }
        v = std::move(fresh);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw, member);
        v = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        ReadInteger(j, v, member);
    } else {
        j.get_to(v);
    }
}

}  // namespace Detail

template <TavoRecord T>
Json ToJson(const T& record) {
    Json j;
    TavoRecordWrite(j, record);
    return j;
}

// Compact JSON; invalid UTF-8 in a text member is replaced rather than failing the save.
template <TavoRecord T>
std::string ToJsonText(const T& record) {
    return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <TavoRecord T>
void OverwriteFromJson(const Json& j, T& record) {
    T copy = record;
    TavoRecordOverwrite(j, copy);
    record = std::move(copy);
}

template <TavoRecord T>
void OverwriteFromJson(std::string_view text, T& record) {
    if (text.empty()) return;
    OverwriteFromJson(Json::parse(text), record);
}

}  // namespace Tavo::Storage

#define TAVO_RECORD_WRITE_MEMBER(m) ::Tavo::Storage::Detail::WriteValue(tavo_j[#m], tavo_r.m);
#define TAVO_RECORD_READ_MEMBER(m)                               \
    if (auto tavo_it = tavo_j.find(#m); tavo_it != tavo_j.end()) \
        ::Tavo::Storage::Detail::ReadValue(*tavo_it, tavo_r.m, #m);

// A record whose members are read by READ_MEMBER(m): TAVO_RECORD fails on a bad member, a caller
// can pass a lenient reader of its own.
#define TAVO_RECORD_WITH(Type, READ_MEMBER, ...)                                         \
    static constexpr const char* TavoRecordShortName() { return #Type; }                 \
    friend void TavoRecordWrite(::Tavo::Storage::Json& tavo_j, const Type& tavo_r) {     \
        tavo_j = ::Tavo::Storage::Json::object();                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVO_RECORD_WRITE_MEMBER, __VA_ARGS__)) \
    }                                                                                    \
    friend void TavoRecordOverwrite(const ::Tavo::Storage::Json& tavo_j, Type& tavo_r) { \
        ::Tavo::Storage::Detail::RequireObject(tavo_j, #Type);                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(READ_MEMBER, __VA_ARGS__))              \
    }

#define TAVO_RECORD(Type, ...) TAVO_RECORD_WITH(Type, TAVO_RECORD_READ_MEMBER, __VA_ARGS__)
