#pragma once
// engine::Transform — a game object's place in the tree: its parent, its
// ordered children and its sibling index.
//
// Every GameObject has exactly one, as its first component; it cannot be
// destroyed on its own. Positions, rotations and scales are kept local to
// the parent; world values are composed on demand (parent rotation times
// parent scale times the local value, then the parent position), so a
// parent's move carries its subtree. Re-parenting moves the subtree into the new
// parent's scene and delivers activation changes (OnEnabled / OnDisabled)
// and the parent-changed notice.
//
// Specialised transforms. A subclass (a UI object's RectTransform) is chosen
// when the object is made (GameObject::Create<T>, or by reflected type) and
// kept for the object's life: copies get the same kind with its authored
// fields copied, and content files choose it by a registered key
// (docs/CONTENT_FORMAT.md). Like the base, a specialised transform hears no
// lifecycle callbacks; its module does its work at the frame's positions.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/app/MainThread.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneBuilder;
class Type;
}  // namespace engine

namespace engine {

// The space a Translate or Rotate amount is given in.
enum class Space : int {
    World = 0,  // the world's axes
    Self = 1,   // the object's own axes
};

class Transform : public Component {
public:
    Transform();

    // A new transform of `type`: Transform itself or a reflected subclass
    // with a parameterless constructor. Null, with the reason in `error`,
    // for any other type.
    static std::unique_ptr<Transform> CreateOfType(const Type& type, std::string& error);

    Transform* parent() const {
        MainThread::Check("Transform::parent");
        return m_Parent;
    }
    // Makes this the last child of `parent` (null: a root of its scene).
    // With worldPositionStays the world position, rotation and scale are
    // kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    size_t childCount() const {
        MainThread::Check("Transform::childCount");
        return m_Children.size();
    }
    Transform* GetChild(size_t index) const;  // null when out of range

    // Index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    // Moves to that index, clamped to the sibling range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // A descendant by path of child names ("a/b/c"), inactive ones included;
    // null when any step is missing.
    Transform* Find(std::string_view path) const;
    // The first descendant of that name, depth first, inactive ones included.
    Transform* FindInDescendants(std::string_view name) const;

    // --- space ----------------------------------------------------------------
    const Vector3& localPosition() const {
        MainThread::Check("Transform::localPosition");
        return m_LocalPosition;
    }
    void SetLocalPosition(const Vector3& p) {
        MainThread::Check("Transform::SetLocalPosition");
        m_LocalPosition = p;
        MarkChanged();
    }
    const Quaternion& localRotation() const {
        MainThread::Check("Transform::localRotation");
        return m_LocalRotation;
    }
    void SetLocalRotation(const Quaternion& r) {
        MainThread::Check("Transform::SetLocalRotation");
        m_LocalRotation = r;
        MarkChanged();
    }
    const Vector3& localScale() const {
        MainThread::Check("Transform::localScale");
        return m_LocalScale;
    }
    void SetLocalScale(const Vector3& s) {
        MainThread::Check("Transform::SetLocalScale");
        m_LocalScale = s;
        MarkChanged();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    // The world scale as a product of the local scales (no shear).
    Vector3 lossyScale() const;

    // Points go through every level's scale, rotation and position, the
    // same as localToWorldMatrix (a rotated child of a non-uniformly scaled
    // parent is sheared). The inverse forms map a zero scale axis to 0.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions: rotation only (length kept).
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    // Vectors: rotation and scale, no position.
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    // The parents' and this object's translation-rotation-scale products;
    // worldToLocalMatrix is its inverse (the zero matrix for a zero scale).
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Euler angles in degrees (applied Z, then X, then Y), read back in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // Turns the object so forward() points at `target` with up() in the plane
    // of forward and `worldUp`. A target at the object's own position leaves
    // the rotation unchanged.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
    // The same towards a transform's position; a null target is an error.
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);
    // Moves by `translation`: along the object's own axes (rotation only, not
    // scale) for Space::Self, along the world's for Space::World.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    // Rotates by Euler degrees about the object's own axes (Space::Self) or
    // the world's (Space::World).
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    // --- change stamps ----------------------------------------------------------
    // A number that grows whenever this transform's local position, rotation
    // or scale, its parent or sibling index, its object's layer or active flag, or the
    // enabled flag of one of its object's components changes. The clock is
    // one increasing count, so a reader (the physics world pushing collider
    // poses) keeps the largest stamp it has seen and asks whether anything
    // newer happened: worldChangeStamp() is the largest stamp of this
    // transform and its ancestors, since a parent's move moves the child.
    uint64_t changeStamp() const { return m_ChangeStamp; }
    uint64_t worldChangeStamp() const;
    // Records a change now (the setters call it; so do layer, activation
    // and enabled changes).
    void MarkChanged() {
        m_ChangeStamp = ++s_StampClock;
        s_ChangeLog[s_StampClock % kChangeLogSize] = this;
    }
    // The last stamp handed out to any transform: when it has not moved since
    // a reader looked, nothing changed anywhere.
    static uint64_t LastStamp() { return s_StampClock; }
    // The change log: the transform that was given `stamp`, for the last
    // kChangeLogSize stamps handed out (null for any older or later stamp).
    // A reader that saw the clock at S and finds LastStamp() - S within the
    // log's size learns every transform marked since without a walk. The
    // transform may have been destroyed since: compare the pointer, never
    // follow it.
    static constexpr uint64_t kChangeLogSize = 4096;
    static const Transform* ChangedAt(uint64_t stamp) {
        if (stamp == 0 || stamp > s_StampClock || s_StampClock - stamp >= kChangeLogSize) return nullptr;
        return s_ChangeLog[stamp % kChangeLogSize];
    }

    // --- hierarchy stamp --------------------------------------------------------
    // A number that grows whenever this transform's list of children changes:
    // a child made under it or re-parented in or away, moved to another
    // sibling index, its own active flag toggled, destroyed (from the moment
    // it is marked) or dropped from the list when its destroy ends. A reader
    // that depends on a children list (a layout group) keeps the stamp it
    // saw and does no work while it is unchanged. It is the parent's alone:
    // nothing changes in a list when something changes further down, so it
    // is not carried up to the ancestors. LastHierarchyStamp() is the last
    // one handed out anywhere; when it has not moved, no list changed.
    uint64_t hierarchyStamp() const { return m_HierarchyStamp; }
    void MarkHierarchyChanged() { m_HierarchyStamp = ++s_HierarchyClock; }
    static uint64_t LastHierarchyStamp() { return s_HierarchyClock; }

private:
    friend class GameObject;
    friend class SceneBuilder;
    friend class detail::World;

    Transform* m_Parent = nullptr;         // parent, null for a root
    std::vector<Transform*> m_Children;    // children in sibling order
    bool m_ChildrenDirty = false;          // holds destroyed children until the destroy batch ends
    Vector3 m_LocalPosition{0, 0, 0};        // position in the parent's space
    Quaternion m_LocalRotation{0, 0, 0, 1};  // rotation relative to the parent
    Vector3 m_LocalScale{1, 1, 1};            // scale relative to the parent
    uint64_t m_ChangeStamp = 0;               // stamp of the last change (see changeStamp())
    static inline uint64_t s_StampClock = 0;  // the last stamp handed out; only grows
    static inline std::array<const Transform*, kChangeLogSize> s_ChangeLog{};  // by stamp modulo its size
    uint64_t m_HierarchyStamp = 0;                // stamp of the last change of the children list
    static inline uint64_t s_HierarchyClock = 0;  // the last hierarchy stamp handed out; only grows
};

}  // namespace engine
