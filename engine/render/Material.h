#pragma once
// Materials: a shader kind chosen by name plus a bag of named properties (textures with scale and
// offset, floats, colors, vectors, matrices). Property names are interned once into ids
// (PropertyId("_MainTex")), so lookups compare integers. A MaterialPropertyBlock is the same bag
// without a shader: set on one renderer, its values override the material's for that renderer.
// Materials are shared handles; a renderer's own instance is a copy made on first request.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Engine {

class ShaderKernel;

// Interned id of a property name; the same name always gives the same id in a run.
int PropertyId(std::string_view name);
const std::string& PropertyName(int id);

namespace ShaderProperty {
extern const int MainTex;  // "_MainTex"
extern const int Color;    // "_Color"
}  // namespace ShaderProperty

class MaterialPropertyBlock {
public:
    enum class Kind { Float, Color, Vector, Matrix, Texture };

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyId(name)); }
    bool isEmpty() const { return _props.empty(); }
    void Clear();

    void SetFloat(int id, float v);
    void SetColor(int id, Color c);
    void SetVector(int id, Vector4 v);
    void SetMatrix(int id, const Matrix4x4& m);
    void SetTexture(int id, TexturePtr t);
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureOffset(int id, Vector2 offset);
    void SetFloat(std::string_view n, float v) { SetFloat(PropertyId(n), v); }
    void SetColor(std::string_view n, Color c) { SetColor(PropertyId(n), c); }
    void SetVector(std::string_view n, Vector4 v) { SetVector(PropertyId(n), v); }
    void SetMatrix(std::string_view n, const Matrix4x4& m) { SetMatrix(PropertyId(n), m); }
    void SetTexture(std::string_view n, TexturePtr t) { SetTexture(PropertyId(n), std::move(t)); }
    void SetTextureScale(std::string_view n, Vector2 s) { SetTextureScale(PropertyId(n), s); }
    void SetTextureOffset(std::string_view n, Vector2 o) { SetTextureOffset(PropertyId(n), o); }

    // Missing properties read as 0, clear, zero, identity, null, scale 1 and offset 0.
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    const TexturePtr& GetTexture(int id) const;
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureOffset(int id) const;
    float GetFloat(std::string_view n) const { return GetFloat(PropertyId(n)); }
    Color GetColor(std::string_view n) const { return GetColor(PropertyId(n)); }
    Vector4 GetVector(std::string_view n) const { return GetVector(PropertyId(n)); }
    const TexturePtr& GetTexture(std::string_view n) const { return GetTexture(PropertyId(n)); }
    Vector2 GetTextureScale(std::string_view n) const { return GetTextureScale(PropertyId(n)); }
    Vector2 GetTextureOffset(std::string_view n) const { return GetTextureOffset(PropertyId(n)); }

    struct Property {
        int id;
        Kind kind;
        Vector4 value;  // float in x, color as rgba
        Matrix4x4 matrix;
        TexturePtr texture;
        Vector2 scale{1, 1};
        Vector2 offset;
    };
    const Property* Find(int id) const;
    const std::vector<Property>& properties() const { return _props; }

protected:
    Property& Slot(int id, Kind kind);
    virtual void Changed();

private:
    std::vector<Property> _props;
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material : public MaterialPropertyBlock {
public:
    explicit Material(std::string shaderName);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    static MaterialPtr Create(std::string shaderName) {
        return std::make_shared<Material>(std::move(shaderName));
    }

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }
    const std::string& shader() const { return _shader; }
    void set_shader(std::string shaderName);
    // The kernel registered under the shader name; an unknown name logs once and draws with the
    // default sprite kernel.
    const ShaderKernel& kernel() const;

    Color color() const {
        return HasProperty(ShaderProperty::Color) ? GetColor(ShaderProperty::Color) : Color::white();
    }
    void set_color(Color c) { SetColor(ShaderProperty::Color, c); }
    const TexturePtr& mainTexture() const { return GetTexture(ShaderProperty::MainTex); }
    void set_mainTexture(TexturePtr t) { SetTexture(ShaderProperty::MainTex, std::move(t)); }

    // The default sprite material (alpha-blended, textured, tinted), shared by all renderers.
    static const MaterialPtr& DefaultSprite();

private:
    void Changed() override;
    std::string _name;
    std::string _shader;
    mutable const ShaderKernel* _kernel = nullptr;
};

}  // namespace Engine
