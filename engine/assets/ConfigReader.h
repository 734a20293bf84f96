#pragma once
// Configuration assets: JSON documents under content/ with a "type" and the fields by their
// designer names. ConfigRegistry maps a type name to a factory; a class lists its fields once in
// `void Read(FieldReader& r) { r("_fileName", _fileName); ... }` (a derived class reads its base
// first). Missing members keep the C++ defaults, unknown members are ignored, a member of the wrong
// JSON type logs a warning and keeps its default, and enums are read as integers, so out-of-range
// values survive. {"ref": "address"} fills a std::shared_ptr (loaded with the referrer);
// {"address": "..."} fills an AssetRef (loaded on demand). "#name" refers to a sub-asset of the
// same document.

#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine {

using Json = nlohmann::json;

class FieldReader;

namespace Detail {

// What field reading needs from the loader.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Loads a directly referenced asset now; logs and returns null when it fails.
    virtual std::shared_ptr<Asset> LoadDirect(const std::string& address) = 0;
    virtual const std::string& address() const = 0;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept Readable = requires(T& t, FieldReader& r) {
    t.Read(r);
};

}  // namespace Detail

// A member whose JSON value has the wrong type; caught per field by FieldReader.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FieldReader {
public:
    FieldReader(const Json& object, Detail::ReadContext& context, std::string path = {})
        : _object(object), _context(context), _path(std::move(path)) {}

    // Reads member `name` into `member` when present.
    template <class T>
    FieldReader& operator()(const char* name, T& member) {
        if (!_object.is_object()) return *this;
        auto it = _object.find(name);
        if (it == _object.end()) return *this;
        std::string path = _path.empty() ? std::string(name) : _path + "." + name;
        try {
            T value = member;
            Read(*it, value, path);
            member = std::move(value);
        } catch (const FieldError& e) {
            Warn(path, e.what());
        }
        return *this;
    }

    bool Has(const char* name) const { return _object.is_object() && _object.contains(name); }
    const Json& json() const { return _object; }
    Detail::ReadContext& context() { return _context; }

    // Reads one value; throws FieldError on a type mismatch.
    template <class T>
    void Read(const Json& v, T& out, const std::string& path);

private:
    void Warn(const std::string& path, const std::string& what);
    [[noreturn]] static void Mismatch(const Json& v, const char* expected);
    static int64_t ReadInt64(const Json& v);
    static uint64_t ReadUInt64(const Json& v);
    std::shared_ptr<Asset> ReadDirectRef(const Json& v);
    static AssetRef ReadAssetRef(const Json& v);

    const Json& _object;
    Detail::ReadContext& _context;
    std::string _path;
};

template <class T>
void FieldReader::Read(const Json& v, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) Mismatch(v, "a boolean");
        out = v.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Read(v, raw, path);
        out = static_cast<T>(raw);  // out-of-range values are kept on purpose
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            int64_t x = ReadInt64(v);
            if (x < int64_t(std::numeric_limits<T>::min()) || x > int64_t(std::numeric_limits<T>::max()))
                throw FieldError("value " + v.dump() + " is out of range");
            out = T(x);
        } else {
            uint64_t x = ReadUInt64(v);
            if (x > uint64_t(std::numeric_limits<T>::max()))
                throw FieldError("value " + v.dump() + " is out of range");
            out = T(x);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) Mismatch(v, "a number");
        out = v.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) Mismatch(v, "a string");
        out = v.get<std::string>();
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        out = ReadAssetRef(v);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        using Element = typename T::element_type;
        auto asset = ReadDirectRef(v);
        if (!asset) {
            out = nullptr;
            return;
        }
        auto typed = std::dynamic_pointer_cast<Element>(asset);
        if (!typed) throw FieldError("reference to '" + asset->address() + "' is not of the expected type");
        out = typed;
    } else if constexpr (Detail::IsOptional<T>::value) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type inner{};
        Read(v, inner, path);
        out = std::move(inner);
    } else if constexpr (Detail::IsVector<T>::value) {
        if (!v.is_array()) Mismatch(v, "an array");
        T items;
        items.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            typename T::value_type item{};
            Read(v[i], item, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4> || std::is_same_v<T, Vector2Int>) {
        if (!v.is_object()) Mismatch(v, "an object with x and y");
        FieldReader sub(v, _context, path);
        sub("x", out.x)("y", out.y);
        if constexpr (requires { out.z; }) sub("z", out.z);
        if constexpr (requires { out.w; }) sub("w", out.w);
    } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Color32>) {
        if (!v.is_object()) Mismatch(v, "an object with r, g, b and a");
        FieldReader sub(v, _context, path);
        sub("r", out.r)("g", out.g)("b", out.b)("a", out.a);
    } else if constexpr (Detail::Readable<T>) {
        if (!v.is_object()) Mismatch(v, "an object");
        FieldReader sub(v, _context, path);
        out.Read(sub);
    } else {
        static_assert(sizeof(T) == 0,
                      "FieldReader: no reader for this member type; give it a Read(FieldReader&)");
    }
}

// Type name → factory of configuration assets.
class ConfigRegistry {
public:
    using Factory = std::function<std::shared_ptr<Asset>(FieldReader&)>;

    static void Register(const std::string& type, Factory factory);
    template <class T>
    requires std::derived_from<T, Asset> && Detail::Readable<T>
    static void Register(const std::string& type) {
        Register(type, [](FieldReader& reader) -> std::shared_ptr<Asset> {
            auto asset = std::make_shared<T>();
            asset->Read(reader);
            return asset;
        });
    }
    // Empty when the type is unknown.
    static Factory Find(const std::string& type);
    static bool Contains(const std::string& type);
    static void Unregister(const std::string& type);
};

}  // namespace Engine
