/*
 * Keeps the tree of transforms and converts between local and world poses. Only the local pose is
 * stored; world values are computed on request by walking up the parents, so deep nodes cost more
 * to read. World setters convert through the parent and then mark the change. SetParent works with
 * the World: it reads the world pose, relinks the object, restores the pose if asked, then
 * notifies the subtree and refreshes activation, in that order. Sibling order is the order of the
 * parent's child list or, for roots, of the scene's root list.
 */
#include "engine/core/object/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/events/IParentChangedHandler.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/events/Notify.h"
#include "engine/core/internal/SceneState.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/internal/World.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

Transform::Transform() = default;

// `error` is written only on the two refusals. The ancestry test must stay ahead of the
// static_cast below, which has no run-time check of its own.
std::unique_ptr<Transform> Transform::CreateOfType(const Type& type, std::string& error) {
    if (!type.DerivesFrom(TypeOf<Transform>())) {
        error = "type " + type.FullName() + " is not a Transform";
        return nullptr;
    }
    if (type.IsAbstract() || !type.CanCreate()) {
        error = "transform type " + type.FullName() + " cannot be created";
        return nullptr;
    }
    std::unique_ptr<Object> made = type.CreateObject();
    return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
}

Transform* Transform::root() const {
    MainThread::Check("Transform::root");
    const Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse an object as its own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    MainThread::Check("Transform::IsChildOf");
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(size_t index) const {
    MainThread::Check("Transform::GetChild");
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

namespace {

// True when `t` and every parent above it keep the identity pose exactly:
// there a world pose and a local one are the same numbers.
bool UntransformedChain(const Transform* t) {
    // A null start, meaning no parent, passes at once. The comparison is exact, so a rotation with
    // w = -1, which turns nothing either, fails and SetParent takes its general path.
    for (; t; t = t->parent()) {
        const Vector3& p = t->localPosition();
        const Quaternion& r = t->localRotation();
        const Vector3& s = t->localScale();
        if (p.x != 0 || p.y != 0 || p.z != 0 || r.x != 0 || r.y != 0 || r.z != 0 || r.w != 1 || s.x != 1 ||
            s.y != 1 || s.z != 1)
            return false;
    }
    return true;
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    MainThread::Check("Transform::SetParent");
    if (parent == m_Parent) return;
    GameObject* go = gameObject();
    if (parent && parent->IsChildOf(this)) {
        Log::Error("An object cannot become a child of its own descendant (" + go->GetPath() + ")");
        return;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("An object cannot become a child of a destroyed object (" + go->GetPath() + ")");
        return;
    }
    // Its destroy callbacks have run and it waits only to be freed.
    if (go->m_Finalized) {
        Log::Error("A destroyed object cannot be moved (" + go->GetPath() + ")");
        return;
    }
    // Marked with a tree being destroyed: once out of that tree, the tree's
    // teardown no longer reaches it, so it is finalized on its own.
    const bool leavesDyingTree = !go->IsAlive();
    // Read before the detach, because these walk the old parent chain.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    detail::World& world = Application::World();
    detail::CallScope scope(world);
    world.DetachFromParentOrScene(go);
    if (parent) {
        m_Parent = parent;
        parent->m_Children.push_back(this);
        parent->MarkHierarchyChanged();
        world.MoveToScene(go, parent->gameObject()->m_Scene);
    } else {
        // This branch does not set m_Parent; the pose code below counts on it being null by then.
        world.AttachRoot(go, go->m_Scene ? go->m_Scene : world.activeScene());
    }
    if (worldPositionStays && UntransformedChain(m_Parent)) {
        // Under no parent, or parents that all stand at the origin unturned
        // and unscaled (a pool's object), the local pose is the world pose.
        m_LocalPosition = worldPos;
        m_LocalRotation = worldRot;
        m_LocalScale = worldScale;
    } else if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = m_Parent->lossyScale();
        // A zero parent scale keeps the world value instead of dividing: world 2 under parent 4
        // gives 0.5, under parent 0 it stays 2.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_LocalScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                        div(worldScale.z, parentScale.z)};
    }
    MarkChanged();
    // The subtree hears of its new parent, then of any activation change.
    // Only active objects hear it, and below an inactive root none is (the
    // flags are still those from before the move): a parked copy moved in or
    // out of its pool while inactive skips the walk.
    if (go->m_ActiveInHierarchy) {
        detail::World::ScratchObjects scratch(world);
        std::vector<GameObject*>& subtree = scratch.list();
        struct Walk {
            static void Run(GameObject* g, std::vector<GameObject*>& out) {
                out.push_back(g);
                for (Transform* c : g->transform()->m_Children) Run(c->gameObject(), out);
            }
        };
        // The subtree is listed before the first handler runs, so a handler that moves objects
        // cannot disturb the walk. The loop tests each object again because a handler may also
        // destroy some.
        Walk::Run(go, subtree);
        for (GameObject* g : subtree)
            if (g->IsAlive() && g->isBuilt())
                Notify<IParentChangedHandler>(g, [](IParentChangedHandler& h) { h.OnParentChanged(); });
    }
    if (go->IsAlive()) world.RefreshActivation(go);
    if (leavesDyingTree) world.LeftDyingTree(go);
}

int Transform::GetSiblingIndex() const {
    MainThread::Check("Transform::GetSiblingIndex");
    const GameObject* go = gameObject();
    if (m_Parent) {
        const std::vector<Transform*>& list = m_Parent->m_Children;
        auto it = std::find(list.begin(), list.end(), this);
        return it == list.end() ? 0 : static_cast<int>(it - list.begin());
    }
    if (!go->m_Scene) return 0;
    const auto& roots = go->m_Scene->m_Roots;
    auto it = std::find(roots.begin(), roots.end(), go);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

namespace {

// `index` is the final place, counted after the item is taken out. With A, B, C, moving A to 5
// leaves B, C, clamps 5 to 2 and gives B, C, A. A negative index puts the item first.
template <class T>
void MoveTo(std::vector<T>& v, T item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + clamped, item);
}

}  // namespace

void Transform::SetSiblingIndex(int index) {
    MainThread::Check("Transform::SetSiblingIndex");
    if (m_Parent) {
        MoveTo(m_Parent->m_Children, this, index);
        m_Parent->MarkHierarchyChanged();
    }
    else if (gameObject()->m_Scene) MoveTo(gameObject()->m_Scene->m_Roots, gameObject(), index);
    MarkChanged();  // the draw and hit order of UI trees follows the sibling order
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Empty segments are skipped, so "/A//B" reads like "A/B" from this transform, and an empty path
// returns this transform. Each step commits to the first living child of that name: if it lacks
// the next segment the result is null, even when a later sibling of the same name has it. Inactive
// children count.
Transform* Transform::Find(std::string_view path) const {
    MainThread::Check("Transform::Find");
    const Transform* t = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty()) {
            const Transform* next = nullptr;
            for (const Transform* c : t->m_Children)
                if (c->gameObject()->IsAlive() && c->gameObject()->GetName() == name) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            t = next;
        }
        start = end + 1;
    }
    return const_cast<Transform*>(t);
}

// A child's whole subtree is searched before its next sibling, so a deep match can win over a
// later direct child. A destroyed child is skipped with everything below it.
Transform* Transform::FindInDescendants(std::string_view name) const {
    MainThread::Check("Transform::FindInDescendants");
    for (Transform* c : m_Children) {
        if (!c->gameObject()->IsAlive()) continue;
        if (c->gameObject()->GetName() == name) return c;
        if (Transform* found = c->FindInDescendants(name)) return found;
    }
    return nullptr;
}

// --- space -------------------------------------------------------------------

Vector3 Transform::position() const {
    MainThread::Check("Transform::position");
    return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const Vector3& world) {
    MainThread::Check("Transform::SetPosition");
    // Where a parent's scale is 0 on an axis, the inverse yields 0 there, so the requested world
    // position may not be reached.
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    MarkChanged();
}

Quaternion Transform::rotation() const {
    MainThread::Check("Transform::rotation");
    return m_Parent ? m_Parent->rotation() * m_LocalRotation : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    MainThread::Check("Transform::SetRotation");
    // Chosen so that rotation() gives `world` back: parent * (inverse(parent) * world).
    m_LocalRotation = m_Parent ? Quaternion::Inverse(m_Parent->rotation()) * world : world;
    MarkChanged();
}

// The newest stamp on the chain up to the root: own 3, parent 8, grandparent 5 gives 8. A change
// to an ancestor thus shows here without a visit to its descendants.
uint64_t Transform::worldChangeStamp() const {
    uint64_t stamp = m_ChangeStamp;
    for (const Transform* t = m_Parent; t; t = t->m_Parent) stamp = std::max(stamp, t->m_ChangeStamp);
    return stamp;
}

// Per-axis product that ignores rotation: parent (2, 1, 1) and local (3, 1, 1) give (6, 1, 1).
// With a turned object under an uneven scale it is only an approximation.
Vector3 Transform::lossyScale() const {
    MainThread::Check("Transform::lossyScale");
    return m_Parent ? Vector3::Scale(m_Parent->lossyScale(), m_LocalScale) : m_LocalScale;
}

namespace {

// v divided by s per axis, 0 where the scale is 0.
Vector3 Unscale(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

Vector3 Transform::TransformPoint(const Vector3& local) const {
    MainThread::Check("Transform::TransformPoint");
    // Scale, then turn, then move: with scale 2, no rotation and position (10, 0, 0), local (1, 0,
    // 0) becomes (12, 0, 0).
    const Vector3 inParent = m_LocalPosition + m_LocalRotation * Vector3::Scale(m_LocalScale, local);
    return m_Parent ? m_Parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    MainThread::Check("Transform::InverseTransformPoint");
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    // Undoes the steps of TransformPoint in reverse, outermost parent first: with its example
    // numbers, 12 - 10 = 2, then 2 / 2 = 1.
    return Unscale(Quaternion::Inverse(m_LocalRotation) * (inParent - m_LocalPosition), m_LocalScale);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    MainThread::Check("Transform::TransformVector");
    // Positions are left out, so an offset is scaled and turned but not moved.
    const Vector3 inParent = m_LocalRotation * Vector3::Scale(m_LocalScale, local);
    return m_Parent ? m_Parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    MainThread::Check("Transform::InverseTransformVector");
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformVector(world) : world;
    return Unscale(Quaternion::Inverse(m_LocalRotation) * inParent, m_LocalScale);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    MainThread::Check("Transform::localToWorldMatrix");
    const Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_Parent ? m_Parent->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    MainThread::Check("Transform::worldToLocalMatrix");
    return localToWorldMatrix().inverse();
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    MainThread::Check("Transform::LookAt");
    const Vector3 forward = target - position();
    // A target at this very position gives no direction to face, so the rotation is kept.
    if (Vector3::SqrMagnitude(forward) < Vector3::kEpsilon * Vector3::kEpsilon) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    MainThread::Check("Transform::LookAt");
    if (!target) {
        Log::Error("LookAt without a target (" + (gameObject() ? gameObject()->GetPath() : std::string()) + ")");
        return;
    }
    LookAt(target->position(), worldUp);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    MainThread::Check("Transform::Translate");
    // Self turns the offset but does not scale it, so (1, 0, 0) still moves an object scaled by 2
    // one world unit.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    MainThread::Check("Transform::Rotate");
    // Multiplying the turn on the right applies it about the object's own axes, on the left about
    // the world's. Normalizing keeps rounding errors from building up over repeated turns.
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(Quaternion::Normalize(m_LocalRotation * turn));
    else
        SetRotation(Quaternion::Normalize(turn * rotation()));
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    MainThread::Check("Transform::TransformDirection");
    // Rotation only, so the length is kept whatever the scale, unlike TransformVector.
    return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    MainThread::Check("Transform::InverseTransformDirection");
    return Quaternion::Inverse(rotation()) * world;
}

}  // namespace engine
