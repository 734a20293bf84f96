#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy: an ordered list
// of children, a parent, sibling indices and lookup by path ("A/B/C", inactive children included).
// World values are computed from the parent chain on demand.

#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return _localPosition; }
    void set_localPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void set_localRotation(Quaternion q);
    Vector3 localScale() const { return _localScale; }
    void set_localScale(Vector3 s);
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    void Translate(Vector3 d) { set_position(position() + d); }

    Transform* parent() const { return _parent; }
    // Keeps the world position by default, like the engine.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return int(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of child names, inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Bumped on any change of any transform; renderers use it to know the screen changed.
    static uint64_t ChangeStamp();
    // Changes that can show on the layers of `layerMask`: a transform without children, or with a
    // few all on its own layer, changes only what that layer shows; any other change counts for
    // every layer.
    static uint64_t ChangeStamp(uint32_t layerMask);
    static void MarkChanged();

private:
    friend class GameObject;
    void MarkOwnChange();
    friend class App;
    void DetachFromParent();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace Engine
