#pragma once
// Assets: designer data and media loaded by address through the asset system (AssetSystem.h).
// Every asset has a stable name, the file stem or a sub-asset's "name", which the game persists
// (picture file names, part ids), and the address it was loaded from. An AssetRef names an asset
// by address without holding it; its asset() answers whether any holder's load made it present.

#include <memory>
#include <string>

namespace Engine {

class Asset {
public:
    Asset() = default;
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return _name; }
    const std::string& address() const { return _address; }
    virtual std::string ToString() const { return _name; }

private:
    friend class AssetSystem;
    std::string _name;
    std::string _address;
};

// An address of an asset loaded on demand; "" means none. Equal when the addresses are equal.
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string address) : _address(std::move(address)) {}

    const std::string& address() const { return _address; }
    bool empty() const { return _address.empty(); }
    explicit operator bool() const { return !empty(); }
    bool operator==(const AssetRef&) const = default;

    // The loaded asset when some load made it present in the current app's cache, else null.
    std::shared_ptr<Asset> asset() const;
    template <class T>
    std::shared_ptr<T> assetAs() const {
        return std::dynamic_pointer_cast<T>(asset());
    }

private:
    std::string _address;
};

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

}  // namespace Engine
