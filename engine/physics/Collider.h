#pragma once
// engine::Collider — a shape of its object in the physics world.
//
// Rules it keeps:
//  - A collider is in the world while it is enabled and its object active in
//    the hierarchy; a disabled one, or one on an inactive object, is out, and
//    its pairs end without a left notice. Its layer is its object's.
//  - Its shape follows the object's pose and scale. Changes of position,
//    rotation, scale, parent, layer and the enabled flags reach the world by
//    the next query or step (the transform's change stamp tells the world
//    which colliders to push; nothing else is refreshed).
//  - A collider under a Rigidbody (on its object or an ancestor, the nearest
//    one) moves with that body: attachedRigidbody. Others are static: their
//    boxes are not refreshed in steps unless their object moved.
//  - A trigger (isTrigger) takes no contact response; it pairs for zone
//    notices with colliders on bodies and with character controllers.
//  - bounds and ClosestPoint are computed from the shape and pose, so a
//    collider outside the world (a template, a disabled one) answers too.
//
// Content rules (a load error at the field): sizes, radii and heights are
// neither negative nor NaN, and the shape at its object's authored pose and
// scale has finite bounds within kShapeWorldExtent of the origin (a box of
// size 10 under a scale of 3e38 fails at its m_Size).

#include <cstdint>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/IContentChecked.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderEntry;
class BulletWorld;
}  // namespace detail

class Collider : public Component, public IContentChecked {
    BD_REFLECT_OBJECT(Collider)
public:
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool value);
    // The shape's centre in the object's own frame (before scale).
    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& value);

    // The world box around the shape.
    Bounds bounds() const { return Describe().WorldBounds(); }
    // The nearest Rigidbody on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to `position`; `position` itself when
    // it lies inside (a mesh answers the nearest point of its surface).
    Vector3 ClosestPoint(const Vector3& position) const { return Describe().ClosestPoint(position); }
    // The point of bounds nearest to `position`.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;

    // The shape in world space, from the object's current pose and scale.
    virtual ShapeDesc Describe() const = 0;

    std::string CheckContent(std::string& where) const override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // A size or other shape value changed: the world rebuilds the shape.
    void ShapeChanged();
    // The content rule on the shape's world bounds; `field` is the size
    // field a refusal points at.
    std::string CheckWorldBounds(std::string& where, const char* field) const;
    // The world pose of the shape's frame (object rotation; centre through scale).
    void FramePose(Vector3& center, Quaternion& rotation) const;

    bool m_IsTrigger = false;  // zone only: no contact response
    Vector3 m_Center;          // shape centre in the object's frame

    detail::ColliderEntry* m_Entry = nullptr;  // its record in the world, null while out of it

private:
    friend class PhysicsWorld;
    friend class detail::BulletWorld;  // its record in the world, null while out of it
    bool m_ShapeDirty = false;                 // sizes changed since the world built its shape
};

}  // namespace engine
