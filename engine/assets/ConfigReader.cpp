/*
 * Converts JSON values to C++ values for the FieldReader templates and keeps the factories that
 * create configuration assets by type name. The conversion helpers report a bad value by throwing
 * FieldError, which operator() catches for that one member and passes to Warn, so the remaining
 * members are still read. The factory map is shared by the whole process and guarded by one mutex.
 */
#include "engine/assets/ConfigReader.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace Engine {

namespace {

const char* KindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a fractional number";
        default:
            return "a number";
    }
}

std::mutex g_mutex;
std::map<std::string, ConfigRegistry::Factory>& Factories() {
    static std::map<std::string, ConfigRegistry::Factory> f;
    return f;
}

}  // namespace

void FieldReader::Warn(const std::string& path, const std::string& what) {
    Log::Warning("[Assets] " + _context.address() + ": field '" + path + "' " + what + "; default kept");
}

void FieldReader::Mismatch(const Json& v, const char* expected) {
    throw FieldError(std::string("is ") + KindName(v) + ", expected " + expected);
}

// Unsigned is tested first because the library also counts unsigned values as integers:
// 9223372036854775808 would otherwise reach the signed branch and wrap negative instead of
// throwing.
int64_t FieldReader::ReadInt64(const Json& v) {
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max()))
            throw FieldError("value " + v.dump() + " is out of range");
        return int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    // Designers write 2.0 for 2; a fraction is a mistake.
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The 9.0e18 bound stays below 2^63 (about 9.22e18), so the cast cannot overflow. 2.0
        // gives 2, while 2.5 and 1e19 throw.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return int64_t(d);
        throw FieldError("is " + v.dump() + ", expected a whole number");
    }
    Mismatch(v, "a whole number");
}

// Unsigned values return directly, which keeps the range above the int64_t maximum. The rest goes
// through ReadInt64, so 3.0 gives 3 and -1 throws instead of wrapping to a huge number.
uint64_t FieldReader::ReadUInt64(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    int64_t x = ReadInt64(v);
    if (x < 0) throw FieldError("value " + v.dump() + " is out of range");
    return uint64_t(x);
}

// JSON null, an empty address and a failed load all give a null pointer, which Read stores in the
// member, replacing its default. Only a wrongly shaped value throws and keeps the default.
std::shared_ptr<Asset> FieldReader::ReadDirectRef(const Json& v) {
    if (v.is_null()) return nullptr;
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
        throw FieldError(std::string("is ") + KindName(v) + ", expected {\"ref\": \"address\"}");
    const std::string& address = v["ref"].get_ref<const std::string&>();
    if (address.empty()) return nullptr;
    return _context.LoadDirect(address);
}

// Stores the address without loading anything, so a missing asset is not noticed here.
AssetRef FieldReader::ReadAssetRef(const Json& v) {
    if (v.is_null()) return AssetRef();
    if (!v.is_object() || !v.contains("address") || !v["address"].is_string())
        throw FieldError(std::string("is ") + KindName(v) + ", expected {\"address\": \"...\"}");
    return AssetRef(v["address"].get<std::string>());
}

void ConfigRegistry::Register(const std::string& type, Factory factory) {
    std::lock_guard lock(g_mutex);
    Factories()[type] = std::move(factory);
}

// The copy lets the caller run the factory outside the lock; a factory that reads references can
// lead to further lookups here.
ConfigRegistry::Factory ConfigRegistry::Find(const std::string& type) {
    std::lock_guard lock(g_mutex);
    auto it = Factories().find(type);
    return it == Factories().end() ? Factory() : it->second;
}

bool ConfigRegistry::Contains(const std::string& type) {
    std::lock_guard lock(g_mutex);
    return Factories().count(type) != 0;
}

void ConfigRegistry::Unregister(const std::string& type) {
    std::lock_guard lock(g_mutex);
    Factories().erase(type);
}

}  // namespace Engine
