/*
 * Keeps properties in a small list searched by integer id, and ties a material to the kernel that
 * draws it. Names become ids through one process-wide table guarded by a mutex. Each setter finds
 * or creates its entry through Slot, then calls the virtual Changed, which does nothing for a
 * plain block and marks a render change for a material. The kernel is looked up on first use and
 * kept until the shader name is set again.
 */
#include "engine/render/Material.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/ShaderKernel.h"

namespace Engine {

namespace {
struct Interner {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    // Names are only appended, and a deque does not move its elements then, so a reference from
    // PropertyName stays good after the lock is released.
    std::deque<std::string> names;  // stable references
};
Interner& interner() {
    // Built on first call, so static initialisers such as the ShaderProperty ids below can intern
    // names at any point of start-up.
    static Interner i;
    return i;
}
}  // namespace

int PropertyId(std::string_view name) {
    auto& in = interner();
    std::lock_guard lock(in.mutex);
    auto it = in.ids.find(std::string(name));
    if (it != in.ids.end()) return it->second;
    // The id is the name's index in the deque: the third distinct name gets 2.
    int id = int(in.names.size());
    in.names.emplace_back(name);
    in.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(int id) {
    auto& in = interner();
    std::lock_guard lock(in.mutex);
    static const std::string none;
    return id >= 0 && size_t(id) < in.names.size() ? in.names[size_t(id)] : none;
}

const int ShaderProperty::MainTex = PropertyId("_MainTex");
const int ShaderProperty::Color = PropertyId("_Color");

// ---- MaterialPropertyBlock

const MaterialPropertyBlock::Property* MaterialPropertyBlock::Find(int id) const {
    for (auto& p : _props)
        if (p.id == id) return &p;
    return nullptr;
}

// Returns the entry for id, adding a blank one if needed. A change of kind resets the entry,
// except between Color and Vector, which share the same four floats. The reference holds only
// until the list next grows or is cleared.
MaterialPropertyBlock::Property& MaterialPropertyBlock::Slot(int id, Kind kind) {
    for (auto& p : _props)
        if (p.id == id) {
            if (p.kind != kind && !(p.kind == Kind::Color && kind == Kind::Vector) &&
                !(p.kind == Kind::Vector && kind == Kind::Color))
                p = Property{id, kind, {}, {}, {}, {1, 1}, {}};
            p.kind = kind;
            return p;
        }
    _props.push_back(Property{id, kind, {}, {}, {}, {1, 1}, {}});
    return _props.back();
}

// A block shows only through a renderer's copy (SetPropertyBlock marks the change then); the
// blocks renderers fill while drawing must not count as changes, or every target camera that
// renders each frame would recomposite the screen each frame.
void MaterialPropertyBlock::Changed() {}
void MaterialPropertyBlock::Clear() {
    _props.clear();
    Changed();
}

void MaterialPropertyBlock::SetFloat(int id, float v) {
    Slot(id, Kind::Float).value = {v, 0, 0, 0};
    Changed();
}
void MaterialPropertyBlock::SetColor(int id, Engine::Color c) {
    Slot(id, Kind::Color).value = {c.r, c.g, c.b, c.a};
    Changed();
}
void MaterialPropertyBlock::SetVector(int id, Vector4 v) {
    Slot(id, Kind::Vector).value = v;
    Changed();
}
void MaterialPropertyBlock::SetMatrix(int id, const Matrix4x4& m) {
    Slot(id, Kind::Matrix).matrix = m;
    Changed();
}
void MaterialPropertyBlock::SetTexture(int id, TexturePtr t) {
    Slot(id, Kind::Texture).texture = std::move(t);
    Changed();
}
void MaterialPropertyBlock::SetTextureScale(int id, Vector2 scale) {
    // May come before SetTexture: the entry is then created with a null texture, and the later
    // call keeps this scale.
    Slot(id, Kind::Texture).scale = scale;
    Changed();
}
void MaterialPropertyBlock::SetTextureOffset(int id, Vector2 offset) {
    Slot(id, Kind::Texture).offset = offset;
    Changed();
}

// The getters do not check the kind, so GetFloat on a colour returns its red.
float MaterialPropertyBlock::GetFloat(int id) const {
    auto* p = Find(id);
    return p ? p->value.x : 0.0f;
}
Engine::Color MaterialPropertyBlock::GetColor(int id) const {
    auto* p = Find(id);
    return p ? Engine::Color{p->value.x, p->value.y, p->value.z, p->value.w} : Engine::Color::clear();
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    auto* p = Find(id);
    return p ? p->value : Vector4{};
}
Matrix4x4 MaterialPropertyBlock::GetMatrix(int id) const {
    auto* p = Find(id);
    return p ? p->matrix : Matrix4x4::identity();
}
const TexturePtr& MaterialPropertyBlock::GetTexture(int id) const {
    static const TexturePtr none;
    auto* p = Find(id);
    return p ? p->texture : none;
}
Vector2 MaterialPropertyBlock::GetTextureScale(int id) const {
    auto* p = Find(id);
    return p ? p->scale : Vector2{1, 1};
}
Vector2 MaterialPropertyBlock::GetTextureOffset(int id) const {
    auto* p = Find(id);
    return p ? p->offset : Vector2{};
}

// ---- Material

Material::Material(std::string shaderName) : _name(shaderName), _shader(std::move(shaderName)) {}

// The copy gets its own property list but shares the textures through their handles, and takes
// over the kernel already found.
Material::Material(const Material& other)
    : MaterialPropertyBlock(other), _name(other._name), _shader(other._shader), _kernel(other._kernel) {}

void Material::set_shader(std::string shaderName) {
    _shader = std::move(shaderName);
    // Dropped so that the next kernel() call looks up the new name.
    _kernel = nullptr;
    Changed();
}

void Material::Changed() { RenderChanges::Mark(); }

const ShaderKernel& Material::kernel() const {
    if (!_kernel) {
        _kernel = ShaderKernels::Find(_shader);
        if (!_kernel) {
            Log::Error("[Material] " + _name + ": no shader kernel named '" + _shader + "'; drawing as " +
                       std::string(ShaderKernels::DefaultName));
            // The fallback is cached like a real match, which keeps the error from repeating on
            // each draw. The default kernel must be registered, since the result is dereferenced.
            _kernel = ShaderKernels::Find(ShaderKernels::DefaultName);
        }
    }
    return *_kernel;
}

const MaterialPtr& Material::DefaultSprite() {
    // One instance for the whole process, so a property set on it shows in everything that draws
    // with it.
    static const MaterialPtr m = [] {
        auto p = Material::Create(std::string(ShaderKernels::DefaultName));
        p->set_name("Sprites-Default");
        return p;
    }();
    return m;
}

}  // namespace Engine
