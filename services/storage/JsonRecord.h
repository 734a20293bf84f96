#pragma once
// JSON for plain saved records. TAVO_RECORD(Type, members...) inside a struct gives it a compact
// writer (members in declaration order) and an in-place overwrite that sets only the members
// present in the text and ignores unknown ones, so a file from an older build keeps the defaults
// of newer fields. Nested records are objects, vectors are arrays, enumerations numbers.
//
// OverwriteFromJson("", r) changes nothing; invalid JSON or a member of the wrong type raises
// and leaves the record as it was (the text is applied to a copy first).

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavo::Storage {

using Json = nlohmann::ordered_json;

template <class T>
concept TavoRecord = std::default_initializable<T> && std::copyable<T> && requires(const T& c, T& m, Json& j,
                                                                                    const Json& cj) {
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
        v = static_cast<T>(j.get<std::underlying_type_t<T>>());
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
#define TAVO_RECORD_READ_MEMBER(m) \
    if (auto tavo_it = tavo_j.find(#m); tavo_it != tavo_j.end()) ::Tavo::Storage::Detail::ReadValue(*tavo_it, tavo_r.m, #m);

// A record whose members are read by READ_MEMBER(m): TAVO_RECORD fails on a bad member, a caller
// can pass a lenient reader of its own.
#define TAVO_RECORD_WITH(Type, READ_MEMBER, ...)                                                          \
    static constexpr const char* TavoRecordShortName() { return #Type; }                                  \
    friend void TavoRecordWrite(::Tavo::Storage::Json& tavo_j, const Type& tavo_r) {                      \
        tavo_j = ::Tavo::Storage::Json::object();                                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVO_RECORD_WRITE_MEMBER, __VA_ARGS__))                  \
    }                                                                                                     \
    friend void TavoRecordOverwrite(const ::Tavo::Storage::Json& tavo_j, Type& tavo_r) {                  \
        ::Tavo::Storage::Detail::RequireObject(tavo_j, #Type);                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(READ_MEMBER, __VA_ARGS__))                               \
    }

#define TAVO_RECORD(Type, ...) TAVO_RECORD_WITH(Type, TAVO_RECORD_READ_MEMBER, __VA_ARGS__)
