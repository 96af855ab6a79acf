#include "engine/physics/internal/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/IContactEnteredHandler.h"
#include "engine/core/events/IContactLeftHandler.h"
#include "engine/core/events/IContactStayHandler.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/events/IZoneLeftHandler.h"
#include "engine/core/events/IZoneStayHandler.h"
#include "engine/core/events/Notify.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// Points closer than this count as touching: Bullet keeps manifold points
// up to its breaking distance (2 cm) apart, which is not yet a contact.
constexpr btScalar kTouching = btScalar(0.005);
// Start-overlap tolerance of casts.
constexpr float kInsideTolerance = 1e-4f;
// The fraction a query callback keeps, a little above its best hit, so that
// Bullet still reports a hit at the same distance (a tie goes to the
// earlier collider, whatever order Bullet visits them in).
btScalar KeepAbove(btScalar f) { return std::min<btScalar>(1, f * btScalar(1.00001) + btScalar(1e-7)); }

// Transform::worldChangeStamp, inline for the refresh's walk.
uint64_t WorldStamp(const Transform* t) {
    uint64_t s = t->changeStamp();
    for (const Transform* p = t->parent(); p; p = p->parent()) s = std::max(s, p->changeStamp());
    return s;
}

// The largest change stamp from `t` up to, not including, `stop`.
uint64_t StampBelow(const Transform* t, const Transform* stop) {
    uint64_t s = 0;
    for (; t && t != stop; t = t->parent()) s = std::max(s, t->changeStamp());
    return s;
}

bool StartsInside(const ColliderEntry* e, const btCollisionObject* o, const Vector3& origin, float radius) {
    // Outside the object's broadphase box (widened by the radius) it cannot start inside: no shape math.
    if (const btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
        const btVector3& lo = proxy->m_aabbMin;
        const btVector3& hi = proxy->m_aabbMax;
        const float r = radius + kInsideTolerance;
        if (origin.x < lo.x() - r || origin.y < lo.y() - r || origin.z < lo.z() - r || origin.x > hi.x() + r ||
            origin.y > hi.y() + r || origin.z > hi.z() + r)
            return false;
    }
    const ShapeDesc d = e->collider->Describe();
    if (d.kind == ShapeKind::Mesh) return false;  // a mesh has no inside; its fraction-0 hits are skipped instead
    return (d.ClosestPoint(origin) - origin).magnitude() <= radius + kInsideTolerance;
}

// Bullet's damping factor for a drag per second at the step length.
btScalar Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const double keep = std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

}  // namespace

// The broadphase filter: the ignore table and the pairing rules, so that
// Bullet never works on a pair that can give no notice and no response.
class BulletWorld::Filter : public btOverlapFilterCallback {
public:
    explicit Filter(BulletWorld& w) : m_World(w) {}

    struct Info {
        bool fixed = false;       // own object with neither body nor controller
        bool controller = false;  // a character controller
        bool trigger = false;     // a trigger's own object
        int layer = 0;
    };
    static Info Describe(const btCollisionObject* o) {
        Info i;
        if (o->getUserIndex() == kOwnerBody) {
            const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            i.layer = b->rigidbody->gameObject()->layer();
        } else {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            i.controller = e->controller;
            i.fixed = !e->controller && !e->body;
            i.trigger = e->trigger;
            i.layer = e->layer;
        }
        return i;
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Info a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Info b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a.fixed && b.fixed) return false;
        if (m_World.Ignores(a.layer, b.layer)) return false;
        if (a.controller && b.controller) return false;  // controllers block each other by sweeps
        if (a.controller && b.fixed && !b.trigger) return false;
        if (b.controller && a.fixed && !a.trigger) return false;
        return true;
    }

private:
    BulletWorld& m_World;
};

namespace {

bool IsController(const btCollisionObject* o) {
    return o->getUserIndex() == kOwnerCollider && static_cast<const ColliderEntry*>(o->getUserPointer())->controller;
}

// Controllers take no part in Bullet's activation: their boxes follow their
// moves (PushPose), so the step does not recompute them, and they wake no
// body (they push nothing). Their pairs are still brought up to date on
// every step, as an active object's are.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (btCollisionDispatcher::needsCollision(a, b)) return true;
        return (IsController(a) || IsController(b)) && a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

}  // namespace

BulletWorld::BulletWorld() {
    m_Filter = std::make_unique<Filter>(*this);
    // The configuration's pools and the dispatcher built on them live as
    // long as the world: an empty world's manifolds and algorithms are all
    // back in the pools, and nothing orders contacts by where they sit.
    m_Config = std::make_unique<btDefaultCollisionConfiguration>();
    m_Dispatcher = std::make_unique<Dispatcher>(m_Config.get());
    MakeBullet();
    const ProjectSettings& s = ProjectSettings::Current();
    m_Ignore = s.ignoreMasks;
    m_QueriesHitTriggers = s.queriesHitTriggers;
    SetGravity(s.gravity);
}

void BulletWorld::MakeBullet() {
    m_World.reset();
    m_Solver.reset();
    m_Broadphase.reset();
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                        m_Config.get());
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    // Static objects keep their boxes; moved ones are refreshed one by one.
    m_World->setForceUpdateAllAabbs(false);
    m_World->setGravity(ToBt(m_Gravity));
    m_Used = false;
}

void BulletWorld::RenewIfEmptied() {
    // The broadphase (its tree's optimisation path and stage, its pair
    // cache's proxy ids and tables), the solver and the world keep history
    // past their last object, which orders the contacts of whatever comes
    // next. Once they have held an object and hold none, they start over
    // before the next object goes in, so a scene built again steps as in a
    // fresh Application. Objects go in only here, in the refresh, so
    // colliders and bodies that come and go between two refreshes cost nothing.
    if (m_Used && !m_Sending && m_World->getNumCollisionObjects() == 0) MakeBullet();
}

BulletWorld::~BulletWorld() {
    for (auto& b : m_NewBodies) b->rigidbody->m_Entry = nullptr;
    for (auto& e : m_NewColliders) e->collider->m_Entry = nullptr;
    for (auto& [order, b] : m_Bodies) {
        RemoveBodyFromWorld(*b);
        if (b->rigidbody) b->rigidbody->m_Entry = nullptr;
    }
    for (auto& [order, e] : m_Colliders) {
        RemoveOwnObject(*e);
        e->collider->m_Entry = nullptr;
    }
}

void BulletWorld::SetGravity(const Vector3& g) {
    m_Gravity = g;
    m_World->setGravity(ToBt(g));
    for (auto& [order, b] : m_Bodies)
        if (b->body && b->inWorld) ApplyBodySettings(*b);
}

void BulletWorld::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("A layer must be in 0-31 (IgnoreLayerCollision " + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    if (ignore) {
        m_Ignore[a] |= 1u << b;
        m_Ignore[b] |= 1u << a;
    } else {
        m_Ignore[a] &= ~(1u << b);
        m_Ignore[b] &= ~(1u << a);
    }
    // Pairs the table now forbids go at once; newly allowed ones come with the next step.
    for (int i = 0; i < m_World->getNumCollisionObjects(); ++i) {
        btCollisionObject* o = m_World->getCollisionObjectArray()[i];
        if (o->getBroadphaseHandle()) m_World->refreshBroadphaseProxy(o);
    }
}

// --- membership ---------------------------------------------------------------

namespace {

// An entry from the spares, or a new one.
template <class Entry>
std::unique_ptr<Entry> TakeEntry(std::vector<std::unique_ptr<Entry>>& spares) {
    if (spares.empty()) return std::make_unique<Entry>();
    std::unique_ptr<Entry> e = std::move(spares.back());
    spares.pop_back();
    return e;
}

// Puts a new entry on the waiting list (its place in `slot`).
template <class Entry>
void AddNewEntry(std::unique_ptr<Entry> e, std::vector<std::unique_ptr<Entry>>& waiting) {
    e->waiting = true;
    e->slot = waiting.size();
    waiting.push_back(std::move(e));
}

// Takes a new entry out of the waiting list (the last one takes its place:
// the refresh orders them), emptied, into the spares.
template <class Entry>
void DropNewEntry(Entry* e, std::vector<std::unique_ptr<Entry>>& waiting, std::vector<std::unique_ptr<Entry>>& spares) {
    const size_t at = e->slot;
    std::unique_ptr<Entry> out = std::move(waiting[at]);
    if (at + 1 != waiting.size()) {
        waiting[at] = std::move(waiting.back());
        waiting[at]->slot = at;
    }
    waiting.pop_back();
    *out = Entry{};
    spares.push_back(std::move(out));
}

}  // namespace

void BulletWorld::Add(Collider* c) {
    if (c->m_Entry) return;  // already in: one entry per collider
    std::unique_ptr<ColliderEntry> e = TakeEntry(m_SpareColliders);
    e->collider = c;
    e->order = c->creationOrder();
    e->controller = dynamic_cast<CharacterController*>(c) != nullptr;
    c->m_Entry = e.get();
    AddNewEntry(std::move(e), m_NewColliders);
    m_StructureDirty = true;
}

void BulletWorld::Remove(Collider* c) {
    ColliderEntry* e = c->m_Entry;
    if (!e) return;
    if (e->waiting) {
        // Never placed: no Bullet object, no body, no pair of this entry.
        c->m_Entry = nullptr;
        DropNewEntry(e, m_NewColliders, m_SpareColliders);
        return;
    }
    if (e->body && !e->object) {
        BodyEntry& b = *e->body;
        if (b.compound && e->shape) b.compound->removeChildShape(e->shape.get());
        b.children.erase(std::remove(b.children.begin(), b.children.end(), e), b.children.end());
        b.rebuild = true;
        m_StructureDirty = true;
    }
    if (e->body) std::erase(e->body->riders, e);
    RemoveOwnObject(*e);
    DropPairsOf(e->order);
    c->m_Entry = nullptr;
    m_Colliders.erase(e->order);
    m_ListsDirty = true;
}

void BulletWorld::Add(Rigidbody* rb) {
    if (rb->m_Entry) return;
    std::unique_ptr<BodyEntry> b = TakeEntry(m_SpareBodies);
    b->rigidbody = rb;
    b->order = rb->creationOrder();
    rb->m_Entry = b.get();
    AddNewEntry(std::move(b), m_NewBodies);
    m_StructureDirty = true;
}

void BulletWorld::Remove(Rigidbody* rb) {
    BodyEntry* b = rb->m_Entry;
    if (!b) return;
    if (b->waiting) {
        // Never built: its values are the component's, no collider rides on it.
        rb->m_Entry = nullptr;
        DropNewEntry(b, m_NewBodies, m_SpareBodies);
        return;
    }
    // The body's values stay readable on the component.
    if (b->body && b->simulated) {
        rb->m_Velocity = FromBt(b->body->getLinearVelocity());
        rb->m_AngularVelocity = FromBt(b->body->getAngularVelocity());
    }
    RemoveBodyFromWorld(*b);
    // Carried colliders become scenery until the structure is refreshed.
    for (ColliderEntry* e : b->children) e->body = nullptr;
    for (ColliderEntry* e : b->riders) {
        RemoveOwnObject(*e);
        e->body = nullptr;
    }
    rb->m_Entry = nullptr;
    m_Bodies.erase(b->order);
    m_ListsDirty = true;
    m_StructureDirty = true;
}

void BulletWorld::BodySettingsChanged(Rigidbody* rb) {
    if (BodyEntry* b = rb->m_Entry) {
        b->rebuild = true;
        m_StructureDirty = true;
    }
}

BodyEntry* BulletWorld::DesiredBody(const ColliderEntry& e) const {
    if (e.controller) return nullptr;
    Rigidbody* rb = e.collider->attachedRigidbody();
    if (!rb || !rb->m_Entry) return nullptr;
    if (dynamic_cast<MeshCollider*>(e.collider)) {
        Log::Warning("A mesh collider is static; it is not carried by the body above it (" +
                     e.collider->gameObject()->GetPath() + ")");
        return nullptr;
    }
    return rb->m_Entry;
}

void BulletWorld::RefreshStructure() {
    m_StructureDirty = false;
    // Entries that came since the last refresh join the maps (by creation order).
    if (!m_NewColliders.empty() || !m_NewBodies.empty()) m_ListsDirty = true;
    for (auto& e : m_NewColliders) {
        e->waiting = false;
        const uint64_t order = e->order;
        m_Colliders[order] = std::move(e);
    }
    m_NewColliders.clear();
    for (auto& b : m_NewBodies) {
        b->waiting = false;
        const uint64_t order = b->order;
        m_Bodies[order] = std::move(b);
    }
    m_NewBodies.clear();
    for (auto& [order, ep] : m_Colliders) {
        ColliderEntry& e = *ep;
        BodyEntry* want = DesiredBody(e);
        const bool wantOwn = !want || e.collider->isTrigger();
        const bool hasOwn = e.object != nullptr;
        const bool placed = hasOwn || (e.body && std::find(e.body->children.begin(), e.body->children.end(), &e) !=
                                                     e.body->children.end());
        if (placed && want == e.body && wantOwn == hasOwn) continue;
        // Take it out of where it was.
        if (hasOwn) RemoveOwnObject(e);
        if (e.body && !hasOwn) {
            BodyEntry& old = *e.body;
            if (old.compound && e.shape) old.compound->removeChildShape(e.shape.get());
            old.children.erase(std::remove(old.children.begin(), old.children.end(), &e), old.children.end());
            old.rebuild = true;
        }
        if (e.body) std::erase(e.body->riders, &e);
        e.body = want;
        if (wantOwn) {
            if (want) want->riders.push_back(&e);
            AddOwnObject(e);
        } else {
            auto& kids = want->children;
            kids.insert(std::upper_bound(kids.begin(), kids.end(), &e,
                                         [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; }),
                        &e);
            want->rebuild = true;
        }
    }
    for (auto& [order, b] : m_Bodies)
        if (b->rebuild) BuildBody(*b);
}

// --- shapes and objects ---------------------------------------------------------

void BulletWorld::BuildShape(ColliderEntry& e) {
    const ShapeDesc d = e.collider->Describe();
    e.collider->m_ShapeDirty = false;
    e.scale = e.collider->transform()->lossyScale();
    e.meshData.reset();
    switch (d.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
            const float least = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            if (least < box->getMargin()) box->setMargin(std::max(least, 0.0f));
            e.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            e.shape = std::make_unique<btSphereShape>(d.radius);
            break;
        case ShapeKind::Capsule:
            if (d.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(d.radius, 2 * d.halfSegment);
            else if (d.axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(d.radius, 2 * d.halfSegment);
            else e.shape = std::make_unique<btCapsuleShape>(d.radius, 2 * d.halfSegment);
            break;
        case ShapeKind::Mesh: {
            e.meshVertices.clear();
            e.meshIndices.clear();
            const auto& verts = *d.vertices;
            const auto& tris = *d.triangles;
            for (const Vector3& v : verts) {
                const Vector3 s = Vector3::Scale(v, d.scale);
                e.meshVertices.insert(e.meshVertices.end(), {s.x, s.y, s.z});
            }
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                if (tris[i] >= 0 && tris[i + 1] >= 0 && tris[i + 2] >= 0 &&
                    static_cast<size_t>(std::max({tris[i], tris[i + 1], tris[i + 2]})) < verts.size())
                    e.meshIndices.insert(e.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
            if (e.meshIndices.empty()) {
                e.shape.reset();
                break;
            }
            e.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(verts.size()), e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshData.get(), true);
            break;
        }
    }
}

void BulletWorld::AddOwnObject(ColliderEntry& e) {
    BuildShape(e);
    if (!e.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(e.shape.get());
    o->setUserPointer(&e);
    o->setUserIndex(kOwnerCollider);
    e.trigger = e.collider->isTrigger();
    e.layer = e.collider->gameObject()->layer();
    int flags = 0;
    if (e.controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);  // see Dispatcher
    } else if (e.body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);
    }
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    e.object = std::move(o);
    PushPose(e);
    m_World->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    m_Used = true;
}

void BulletWorld::RemoveOwnObject(ColliderEntry& e) {
    if (!e.object) return;
    m_World->removeCollisionObject(e.object.get());
    e.object.reset();
}

void BulletWorld::PushPose(ColliderEntry& e) {
    const ShapeDesc d = e.collider->Describe();
    const btTransform t(ToBt(d.rotation), ToBt(d.center));
    e.stamp = e.collider->transform()->worldChangeStamp();
    // A change that leaves the shape where it was (a controller turning: its
    // capsule stays upright) costs no broadphase update.
    const btTransform& now = e.object->getWorldTransform();
    btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    if (proxy && now.getOrigin() == t.getOrigin() && now.getBasis() == t.getBasis()) return;
    e.object->setWorldTransform(t);
    e.object->setInterpolationWorldTransform(t);
    if (!proxy) return;
    const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    m_World->updateSingleAabb(e.object.get());
    // A controller put somewhere by code wakes the bodies about where it was
    // and where it is (a move wakes its candidates: WakeBodies).
    if (e.controller && !m_InMove) {
        struct Wake : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* p) override {
                auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
                if (o->getUserIndex() == kOwnerBody && static_cast<const BodyEntry*>(o->getUserPointer())->simulated &&
                    !o->isActive())
                    o->activate();
                return true;
            }
        } wake;
        m_Broadphase->aabbTest(lo, hi, wake);
        m_Broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
    }
}

void BulletWorld::RemoveBodyFromWorld(BodyEntry& b) {
    if (b.body && b.inWorld) m_World->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void BulletWorld::ApplyBodySettings(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    const float dt = Time::fixedDeltaTime();
    b.body->setDamping(Damping(rb.m_Drag, dt), Damping(rb.m_AngularDrag, dt));
    b.body->setSleepingThresholds(rb.m_SleepVelocity, std::sqrt(2.0f * rb.m_SleepThreshold));
    b.body->setFlags(rb.m_UseGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(rb.m_UseGravity ? ToBt(m_Gravity) : btVector3(0, 0, 0));
}

void BulletWorld::BuildBody(BodyEntry& b) {
    b.rebuild = false;
    const bool wake = b.wake;
    b.wake = false;
    Rigidbody& rb = *b.rigidbody;
    const bool wasSimulated = b.inWorld && b.simulated;
    btVector3 keepLinear(0, 0, 0), keepAngular(0, 0, 0);
    if (wasSimulated) {
        keepLinear = b.body->getLinearVelocity();
        keepAngular = b.body->getAngularVelocity();
    } else {
        keepLinear = ToBt(rb.m_Velocity);
        keepAngular = ToBt(rb.m_AngularVelocity);
    }
    RemoveBodyFromWorld(b);
    Transform* bt = rb.transform();
    const Vector3 bodyPos = bt->position();
    const Quaternion bodyRot = bt->rotation();
    const Quaternion inv = Quaternion::Inverse(bodyRot);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    b.childStamp = 0;
    for (ColliderEntry* c : b.children) {
        BuildShape(*c);
        b.childStamp = std::max(b.childStamp, StampBelow(c->collider->transform(), bt));
        c->stamp = c->collider->transform()->worldChangeStamp();
        c->layer = c->collider->gameObject()->layer();
        c->trigger = false;
        if (!c->shape) continue;
        const ShapeDesc d = c->collider->Describe();
        compound->addChildShape(btTransform(ToBt(inv * d.rotation), ToBt(inv * (d.center - bodyPos))), c->shape.get());
    }
    b.compound = std::move(compound);
    static btEmptyShape s_Empty;  // the shape of a body whose colliders are all triggers (stateless)
    btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&s_Empty) : b.compound.get();
    b.simulated = !rb.m_IsKinematic && !rb.gameObject()->GetComponent<CharacterController>();
    const btScalar mass = b.simulated ? std::max(rb.m_Mass, 1e-6f) : 0;
    btVector3 inertia(0, 0, 0);
    if (b.simulated && !b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
    if (!b.body) {
        b.body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kOwnerBody);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    const btTransform pose(ToBt(bodyRot), ToBt(bodyPos));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.stamp = bt->worldChangeStamp();
    if (b.simulated) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(rb.m_Sleeping && !wake ? ISLAND_SLEEPING : ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    } else {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // One that carries no collider (a controller's object's) meets
        // nothing: asleep, the step spends nothing on it.
        b.body->forceActivationState(b.children.empty() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
    m_World->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    m_Used = true;
    b.inWorld = true;
    ApplyBodySettings(b);
    if (b.simulated) {
        b.body->setLinearVelocity(keepLinear);
        b.body->setAngularVelocity(keepAngular);
    } else {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

btRigidBody* BulletWorld::BulletBody(const Rigidbody* rb) const {
    return rb->m_Entry && rb->m_Entry->inWorld ? rb->m_Entry->body.get() : nullptr;
}

// --- refresh ------------------------------------------------------------------

void BulletWorld::Refresh() {
    const uint64_t clock = Transform::LastStamp();
    if (!m_StructureDirty && clock == m_SeenClock) return;
    RenewIfEmptied();
    const bool structure = m_StructureDirty;
    if (m_StructureDirty) RefreshStructure();
    if (m_ListsDirty) {
        // The walks below run on every full refresh: flat lists in creation
        // order, not the maps' trees.
        m_ListsDirty = false;
        m_WatchDirty = true;
        m_ColliderList.clear();
        m_BodyList.clear();
        for (auto& [order, e] : m_Colliders) m_ColliderList.push_back({e.get(), e->collider->transform()});
        for (auto& [order, b] : m_Bodies) m_BodyList.push_back({b.get(), b->rigidbody->transform()});
    }
    // Every refresh is the same three passes in list order; when the change
    // log holds every change since the last refresh and the tree is as the
    // watch map saw it, the passes visit only the entries those changes can
    // move (the others would find their stamps unchanged and skip).
    if (!structure && !m_WatchDirty && m_WatchHierarchy == Transform::LastHierarchyStamp() &&
        clock - m_SeenClock <= Transform::kChangeLogSize) {
        m_TouchedBodies.clear();
        m_TouchedColliders.clear();
        for (uint64_t s = m_SeenClock + 1; s <= clock; ++s) {
            auto it = m_Watch.find(Transform::ChangedAt(s));
            if (it == m_Watch.end()) continue;
            m_TouchedBodies.insert(m_TouchedBodies.end(), it->second.bodies.begin(), it->second.bodies.end());
            m_TouchedColliders.insert(m_TouchedColliders.end(), it->second.colliders.begin(),
                                      it->second.colliders.end());
        }
        for (auto* v : {&m_TouchedBodies, &m_TouchedColliders}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        for (uint32_t i : m_TouchedBodies) RefreshBody(i);
        for (uint32_t i : m_TouchedColliders) RefreshCollider(i);
        for (uint32_t i : m_TouchedBodies) RefreshBodyLayer(i);
    } else {
        for (size_t i = 0; i < m_BodyList.size(); ++i) RefreshBody(i);
        for (size_t i = 0; i < m_ColliderList.size(); ++i) RefreshCollider(i);
        for (size_t i = 0; i < m_BodyList.size(); ++i) RefreshBodyLayer(i);
        if (m_WatchDirty || m_WatchHierarchy != Transform::LastHierarchyStamp()) BuildWatch();
    }
    m_SeenClock = Transform::LastStamp();
}

void BulletWorld::BuildWatch() {
    m_WatchDirty = false;
    m_WatchHierarchy = Transform::LastHierarchyStamp();
    m_Watch.clear();
    for (size_t i = 0; i < m_BodyList.size(); ++i) {
        const Transform* bt = m_BodyList[i].second;
        for (const Transform* t = bt; t; t = t->parent()) m_Watch[t].bodies.push_back(static_cast<uint32_t>(i));
        // A carried collider's own move rebuilds its body's compound.
        for (const ColliderEntry* c : m_BodyList[i].first->children)
            for (const Transform* t = c->collider->transform(); t && t != bt; t = t->parent())
                m_Watch[t].bodies.push_back(static_cast<uint32_t>(i));
    }
    for (size_t i = 0; i < m_ColliderList.size(); ++i)
        for (const Transform* t = m_ColliderList[i].second; t; t = t->parent())
            m_Watch[t].colliders.push_back(static_cast<uint32_t>(i));
}

void BulletWorld::RefreshBody(size_t i) {
    BodyEntry& b = *m_BodyList[i].first;
    Transform* bt = m_BodyList[i].second;
    if (!b.inWorld) return;
    bool rebuild = false;
    for (ColliderEntry* c : b.children)
        if (StampBelow(c->collider->transform(), bt) > b.childStamp || c->collider->m_ShapeDirty ||
            c->collider->transform()->lossyScale() != c->scale)
            rebuild = true;
    if (rebuild) {
        BuildBody(b);
        return;
    }
    const uint64_t stamp = WorldStamp(bt);
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    const btTransform pose(ToBt(bt->rotation()), ToBt(bt->position()));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (b.simulated) b.body->activate(true);
    // A body that carries no collider and is not simulated (a controller's
    // object's) meets nothing: its box is not worth the broadphase update.
    if (b.simulated || !b.children.empty()) m_World->updateSingleAabb(b.body.get());
}

void BulletWorld::RefreshCollider(size_t i) {
    ColliderEntry& e = *m_ColliderList[i].first;
    const Transform* et = m_ColliderList[i].second;
    if (!e.object) {
        if (!e.body && e.collider->m_ShapeDirty) AddOwnObject(e);  // a mesh that had no triangles
        return;
    }
    const uint64_t stamp = WorldStamp(et);
    if (stamp == e.stamp && !e.collider->m_ShapeDirty) return;
    const bool reshape = e.collider->m_ShapeDirty || e.collider->transform()->lossyScale() != e.scale ||
                         e.collider->isTrigger() != e.trigger;
    if (reshape) {
        RemoveOwnObject(e);
        AddOwnObject(e);
        return;
    }
    const int layer = e.collider->gameObject()->layer();
    PushPose(e);
    if (layer != e.layer) {
        // Pairs are filtered by layer when they form: drop the object's pairs so they form again.
        e.layer = layer;
        m_World->refreshBroadphaseProxy(e.object.get());
    }
}

void BulletWorld::RefreshBodyLayer(size_t i) {
    BodyEntry& b = *m_BodyList[i].first;
    if (!b.inWorld) return;
    // A body's object changing layer re-forms its pairs too.
    const int layer = b.rigidbody->gameObject()->layer();
    if (b.body->getUserIndex2() != layer) {
        b.body->setUserIndex2(layer);
        m_World->refreshBroadphaseProxy(b.body.get());
    }
}

// --- the step -----------------------------------------------------------------

void BulletWorld::Step(float dt) {
    Refresh();
    m_World->stepSimulation(dt, 0, dt);
    // Simulated bodies' poses go back to their transforms.
    for (auto& [order, bp] : m_Bodies) {
        BodyEntry& b = *bp;
        if (!b.inWorld || !b.simulated || !b.body->isActive()) continue;
        Transform* t = b.rigidbody->transform();
        const btTransform& w = b.body->getWorldTransform();
        t->SetPosition(FromBt(w.getOrigin()));
        t->SetRotation(FromBt(w.getRotation()));
        b.stamp = t->worldChangeStamp();
    }
    CollectPairs(m_Before);
    std::swap(m_Pairs, m_Before);  // m_Before now holds the step before's pairs
    SendNotices();
}

ColliderEntry* BulletWorld::EntryOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        if (childIndex < 0 || static_cast<size_t>(childIndex) >= b->children.size()) {
            // A body with one carried collider: Bullet may not name the child.
            return b->children.size() == 1 ? b->children[0] : nullptr;
        }
        // Compound children are added in order, skipping entries without a shape.
        int k = 0;
        for (ColliderEntry* c : b->children) {
            if (!c->shape) continue;
            if (k++ == childIndex) return c;
        }
    }
    return nullptr;
}

Collider* BulletWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    ColliderEntry* e = EntryOf(o, childIndex);
    return e ? e->collider : nullptr;
}

void BulletWorld::CollectPairs(std::vector<PairState>& out) {
    out.clear();
    const int n = m_Dispatcher->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const size_t first = out.size();  // pairs of this manifold start here
        // The points of a manifold mostly name the same two colliders: what
        // was decided for the last two is kept until a point names others.
        int seen0 = 0, seen1 = 0;
        bool seen = false;
        size_t at = 0;        // the pair the seen colliders go to
        bool keep = false;    // the seen colliders make a pair
        bool flip = false;    // their order is the other way round
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > kTouching) continue;
            if (!seen || pt.m_index0 != seen0 || pt.m_index1 != seen1) {
                seen = true;
                seen0 = pt.m_index0;
                seen1 = pt.m_index1;
                keep = false;
                ColliderEntry* a = EntryOf(o0, pt.m_index0);
                ColliderEntry* b = EntryOf(o1, pt.m_index1);
                if (!a || !b || a == b) continue;
                if (!a->collider->IsAlive() || !b->collider->IsAlive()) continue;
                if (Ignores(a->collider->gameObject()->layer(), b->collider->gameObject()->layer())) continue;
                const bool zone = a->collider->isTrigger() || b->collider->isTrigger();
                const bool moving = a->body || b->body || a->controller || b->controller;
                if (!moving) continue;
                if (!zone) {
                    const bool simulated = (a->body && a->body->simulated && !a->object) ||
                                           (b->body && b->body->simulated && !b->object);
                    if (!simulated) continue;
                }
                flip = a->order > b->order;
                if (flip) std::swap(a, b);
                const std::pair<uint64_t, uint64_t> key(a->order, b->order);
                at = out.size();
                for (size_t i = first; i < out.size() && at == out.size(); ++i)
                    if (out[i].key == key) at = i;
                if (at == out.size()) {
                    PairState& fresh = out.emplace_back();
                    fresh.key = key;
                    fresh.a = a->collider;
                    fresh.b = b->collider;
                    fresh.zone = zone;
                }
                keep = true;
            }
            if (!keep) continue;
            PairState& s = out[at];
            if (s.count < 4) {
                // Normal from b towards a: Bullet's normal on body 1 points at body 0.
                s.point[s.count] = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
                s.normal[s.count] = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                s.separation[s.count] = pt.getDistance();
                ++s.count;
            }
        }
    }
    // Pair order; a pair met through two manifolds (compound children) counts once.
    // A pair is large: keys and places are sorted, then each pair moves once.
    const auto byKey = [](const PairState& x, const PairState& y) { return x.key < y.key; };
    if (!std::is_sorted(out.begin(), out.end(), byKey)) {
        m_SortKeys.clear();
        for (size_t i = 0; i < out.size(); ++i) m_SortKeys.emplace_back(out[i].key, i);
        std::sort(m_SortKeys.begin(), m_SortKeys.end());
        m_SortScratch.clear();
        for (const auto& k : m_SortKeys) m_SortScratch.push_back(std::move(out[k.second]));
        out.swap(m_SortScratch);
    }
    out.erase(std::unique(out.begin(), out.end(), [](const PairState& x, const PairState& y) { return x.key == y.key; }),
              out.end());
}

void BulletWorld::DropPairsOf(uint64_t order) {
    if (m_Sending) {
        m_DropLater.push_back(order);
        return;
    }
    m_Pairs.erase(std::remove_if(m_Pairs.begin(), m_Pairs.end(),
                                 [order](const PairState& p) { return p.key.first == order || p.key.second == order; }),
                  m_Pairs.end());
}

namespace {

enum NoticeKind : int { kLeft = 0, kEntered = 1, kStay = 2 };

// The notice interfaces the components of `go` implement, from the cache when its component list is unchanged.
uint8_t InterestsOf(GameObject* go, Interests& cache) {
    const auto& components = World::ComponentsOf(*go);
    const uint64_t newest = components.empty() ? 0 : components.back()->creationOrder();
    if (cache.id == go->GetInstanceID() && cache.count == components.size() && cache.newest == newest) return cache.mask;
    uint8_t mask = 0;
    for (const auto& c : components) {
        Component* k = c.get();
        if (dynamic_cast<IZoneEnteredHandler*>(k)) mask |= kZoneEntered;
        if (dynamic_cast<IZoneStayHandler*>(k)) mask |= kZoneStay;
        if (dynamic_cast<IZoneLeftHandler*>(k)) mask |= kZoneLeft;
        if (dynamic_cast<IContactEnteredHandler*>(k)) mask |= kContactEntered;
        if (dynamic_cast<IContactStayHandler*>(k)) mask |= kContactStay;
        if (dynamic_cast<IContactLeftHandler*>(k)) mask |= kContactLeft;
    }
    cache = {go->GetInstanceID(), components.size(), newest, mask};
    return mask;
}

// The body carrying a collider in the world (its entry knows it without a search up the tree).
Rigidbody* BodyOf(const ColliderEntry* e) { return e && e->body ? e->body->rigidbody : nullptr; }

Vector3 BodyVelocity(const ColliderEntry* e) {
    Rigidbody* rb = BodyOf(e);
    return rb ? rb->velocity() : Vector3::zero;
}

}  // namespace

void BulletWorld::Deliver(int kind, const PairState& pair, bool selfIsA) {
    Collider* s = (selfIsA ? pair.a : pair.b).Get();
    Collider* o = (selfIsA ? pair.b : pair.a).Get();
    // A collider that left the world (or died) since the step hears nothing more of the pair.
    if (!s || !o || !s->m_Entry || !o->m_Entry) return;
    static constexpr uint8_t kZoneBits[3] = {kZoneLeft, kZoneEntered, kZoneStay};
    static constexpr uint8_t kContactBits[3] = {kContactLeft, kContactEntered, kContactStay};
    const uint8_t bit = pair.zone ? kZoneBits[kind] : kContactBits[kind];
    GameObject* targets[2] = {s->gameObject(), nullptr};
    if (Rigidbody* rb = BodyOf(s->m_Entry); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
    bool any = false;
    for (int i = 0; i < 2; ++i)
        if (targets[i] && (InterestsOf(targets[i], s->m_Entry->hears[i]) & bit)) any = true;
        else targets[i] = nullptr;
    if (!any) return;
    Collision c;
    if (!pair.zone) {
        c.collider = o;
        c.rigidbody = BodyOf(o->m_Entry);
        c.relativeVelocity = BodyVelocity(s->m_Entry) - BodyVelocity(o->m_Entry);
        if (kind != kLeft)  // a left notice carries no points
            for (int i = 0; i < pair.count; ++i) {
                const btVector3 n = selfIsA ? pair.normal[i] : -pair.normal[i];
                c.contacts.push_back({FromBt(pair.point[i]), FromBt(n), pair.separation[i], s, o});
            }
    }
    const Ref<Collider> self(s), other(o);
    for (GameObject* t : targets) {
        if (!t || !self || !other) continue;
        if (pair.zone) {
            switch (kind) {
                case kLeft: Notify<IZoneLeftHandler>(t, [&](IZoneLeftHandler& h) { h.OnZoneLeft(*o); }); break;
                case kEntered: Notify<IZoneEnteredHandler>(t, [&](IZoneEnteredHandler& h) { h.OnZoneEntered(*o); }); break;
                default: Notify<IZoneStayHandler>(t, [&](IZoneStayHandler& h) { h.OnZoneStay(*o); }); break;
            }
        } else {
            switch (kind) {
                case kLeft: Notify<IContactLeftHandler>(t, [&](IContactLeftHandler& h) { h.OnContactLeft(c); }); break;
                case kEntered: Notify<IContactEnteredHandler>(t, [&](IContactEnteredHandler& h) { h.OnContactEntered(c); }); break;
                default: Notify<IContactStayHandler>(t, [&](IContactStayHandler& h) { h.OnContactStay(c); }); break;
            }
        }
    }
}

void BulletWorld::SendNotices() {
    // Both lists are sorted by key: one merge walk tells left, entered and
    // stay; lefts go first, then entered, then stays, each in key order.
    // Handlers may take colliders out of the world; their pairs are dropped
    // once every notice has gone, so the lists stay put meanwhile.
    m_Sending = true;
    const std::vector<PairState>& before = m_Before;
    const std::vector<PairState>& now = m_Pairs;
    m_Entering.clear();
    m_Staying.clear();
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
            Deliver(kLeft, before[i], true);
            Deliver(kLeft, before[i], false);
            ++i;
        } else if (i == before.size() || now[j].key < before[i].key) {
            m_Entering.push_back(j++);
        } else {
            m_Staying.push_back(j++);
            ++i;
        }
    }
    for (size_t k : m_Entering) {
        Deliver(kEntered, now[k], true);
        Deliver(kEntered, now[k], false);
    }
    for (size_t k : m_Staying) {
        Deliver(kStay, now[k], true);
        Deliver(kStay, now[k], false);
    }
    m_Sending = false;
    for (uint64_t order : m_DropLater) DropPairsOf(order);
    m_DropLater.clear();
}

// --- queries ------------------------------------------------------------------

namespace {

struct Found {
    ColliderEntry* entry = nullptr;
    btScalar fraction = 1;
    Vector3 point;
    Vector3 normal;
};

// Keeps, per collider, its nearest hit; or only the nearest overall.
struct FoundSet {
    bool all = false;
    std::vector<Found> hits;  // all: one per collider; else at most one
    Found best;

    bool Better(const Found& f, const Found& than) const {
        if (!than.entry) return true;
        if (f.fraction != than.fraction) return f.fraction < than.fraction;
        return f.entry->order < than.entry->order;
    }
    void Add(const Found& f) {
        if (!all) {
            if (Better(f, best)) best = f;
            return;
        }
        for (Found& h : hits)
            if (h.entry == f.entry) {
                if (f.fraction < h.fraction) h = f;
                return;
            }
        hits.push_back(f);
    }
    btScalar Limit() const { return all || !best.entry ? btScalar(1) : KeepAbove(best.fraction); }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
    FoundSet set;
    Vector3 origin, dir;
    int32_t mask = -1;
    bool triggers = true;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider)
            return BulletWorld::Accepts(static_cast<const ColliderEntry*>(o->getUserPointer()), mask, triggers);
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = BulletWorld::EntryOf(r.m_collisionObject, child);
        if (!BulletWorld::Accepts(e, mask, triggers)) return m_closestHitFraction;
        if (StartsInside(e, r.m_collisionObject, origin, 0)) return m_closestHitFraction;
        if (r.m_hitFraction <= kInsideTolerance && e->collider->Describe().kind == ShapeKind::Mesh)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f;
        f.entry = e;
        f.fraction = r.m_hitFraction;
        f.normal = FromBt(n).normalized();
        if (Vector3::Dot(f.normal, dir) > 0) f.normal = f.normal * -1.0f;
        set.Add(f);
        m_closestHitFraction = set.Limit();
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    FoundSet set;
    Vector3 origin, dir;
    float radius = 0;
    int32_t mask = -1;
    bool triggers = true;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider)
            return BulletWorld::Accepts(static_cast<const ColliderEntry*>(o->getUserPointer()), mask, triggers);
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = BulletWorld::EntryOf(r.m_hitCollisionObject, child);
        if (!BulletWorld::Accepts(e, mask, triggers)) return m_closestHitFraction;
        if (StartsInside(e, r.m_hitCollisionObject, origin, radius)) return m_closestHitFraction;
        if (r.m_hitFraction <= kInsideTolerance && e->collider->Describe().kind == ShapeKind::Mesh)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Found f;
        f.entry = e;
        f.fraction = r.m_hitFraction;
        f.point = FromBt(r.m_hitPointLocal);
        f.normal = FromBt(n).normalized();
        if (Vector3::Dot(f.normal, dir) > 0) f.normal = f.normal * -1.0f;
        set.Add(f);
        m_closestHitFraction = set.Limit();
        return m_closestHitFraction;
    }
};

void Emit(const FoundSet& set, float length, const Vector3& origin, const Vector3& dir, bool ray, RaycastHit* hit,
          std::vector<RaycastHit>* all) {
    auto make = [&](const Found& f) {
        RaycastHit h;
        h.collider = f.entry->collider;
        h.distance = static_cast<float>(f.fraction) * length;
        h.point = ray ? origin + dir * h.distance : f.point;
        h.normal = f.normal;
        return h;
    };
    if (hit && set.best.entry) *hit = make(set.best);
    if (all) {
        std::vector<Found> sorted = set.hits;
        std::sort(sorted.begin(), sorted.end(), [](const Found& a, const Found& b) {
            if (a.fraction != b.fraction) return a.fraction < b.fraction;
            return a.entry->order < b.entry->order;
        });
        all->clear();
        for (const Found& f : sorted) all->push_back(make(f));
    }
}

// Casts longer than this are cut: Bullet's float rays lose their precision.
constexpr float kLongestCast = 100000.0f;

}  // namespace

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t mask, bool triggers,
                          RaycastHit* hit, std::vector<RaycastHit>* all) {
    Refresh();
    const float length = std::min(maxDistance, kLongestCast);
    const Vector3 to = origin + dir * length;
    RayCollector cb;
    cb.set.all = all != nullptr;
    cb.origin = origin;
    cb.dir = dir;
    cb.mask = mask;
    cb.triggers = triggers;
    m_World->rayTest(ToBt(origin), ToBt(to), cb);
    Emit(cb.set, length, origin, dir, true, hit, all);
    return all ? !all->empty() : cb.set.best.entry != nullptr;
}

bool BulletWorld::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int32_t mask,
                             bool triggers, RaycastHit* hit, std::vector<RaycastHit>* all) {
    Refresh();
    const float length = std::min(maxDistance, kLongestCast);
    btSphereShape sphere(radius);
    SweepCollector cb;
    cb.set.all = all != nullptr;
    cb.origin = origin;
    cb.dir = dir;
    cb.radius = radius;
    cb.mask = mask;
    cb.triggers = triggers;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    m_World->convexSweepTest(&sphere, from, to, cb, 0);
    Emit(cb.set, length, origin, dir, false, hit, all);
    return all ? !all->empty() : cb.set.best.entry != nullptr;
}

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    int32_t mask = -1;
    bool triggers = true;
    bool stopAtFirst = false;
    std::vector<ColliderEntry*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (stopAtFirst && !found.empty()) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider)
            return BulletWorld::Accepts(static_cast<const ColliderEntry*>(o->getUserPointer()), mask, triggers);
        return o->getUserIndex() == kOwnerBody;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kInsideTolerance) return 0;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderEntry* e = BulletWorld::EntryOf(other, firstIsQuery ? index1 : index0);
        if (!BulletWorld::Accepts(e, mask, triggers)) return 0;
        if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

}  // namespace

void BulletWorld::OverlapSphere(const Vector3& position, float radius, int32_t mask, bool triggers,
                                std::vector<Collider*>* out, bool* any) {
    Refresh();
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCollector cb;
    cb.query = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.stopAtFirst = out == nullptr;
    m_World->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    if (any) *any = !cb.found.empty();
    if (out) {
        out->clear();
        for (ColliderEntry* e : cb.found) out->push_back(e->collider);
    }
}

// --- the controller -------------------------------------------------------------

bool BulletWorld::BlocksController(const CharacterController* c, const ColliderEntry* e) const {
    if (!e || e->collider == c || !e->collider->IsAlive() || e->collider->isTrigger()) return false;
    if (Ignores(c->gameObject()->layer(), e->collider->gameObject()->layer())) return false;
    // Its own object's colliders and those of its subtree never block it.
    return !e->collider->transform()->IsChildOf(c->transform());
}

namespace {

// Takes, of the hits one sweep meets, the nearest that stops the move (a tie
// goes to the lower creation order, so that the order candidates are tried
// in never matters).
struct SweepBest {
    btVector3 motion;
    ColliderEntry* best = nullptr;
    btScalar fraction = 1;
    btVector3 point, normal;

    // Whether a hit at `f` can still matter.
    bool Open(btScalar f) const { return !best || f <= fraction; }
    void Offer(ColliderEntry* e, btScalar f, const btVector3& at, btVector3 n) {
        if (n.length2() > 0) n.normalize();
        if (n.dot(motion) > 0) n = -n;  // triangles have two faces: take the one facing the move
        // A surface the move already leaves (a touch at the start) does not stop it.
        if (n.dot(motion) >= -1e-6f * motion.length()) return;
        if (best && (f > fraction || (f == fraction && e->order > best->order))) return;
        best = e;
        fraction = f;
        point = at;
        normal = n;
    }
};

// Bullet's cast against one object the closed forms do not cover.
struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    const BulletWorld* world = nullptr;
    const CharacterController* self = nullptr;
    SweepBest* out = nullptr;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = BulletWorld::EntryOf(r.m_hitCollisionObject, child);
        if (!world->BlocksController(self, e)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out->Offer(e, r.m_hitFraction, r.m_hitPointLocal, n);
        if (out->best) m_closestHitFraction = KeepAbove(out->fraction);
        return m_closestHitFraction;
    }
};

struct GatherBoxes : btBroadphaseAabbCallback {
    const BulletWorld* world = nullptr;
    const CharacterController* self = nullptr;
    std::vector<BulletWorld::Candidate>* out = nullptr;
    btScalar radius = 0, halfSegment = 0;
    bool closedForms = false;  // the controller's own shape is an upright capsule

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        BulletWorld::Candidate c;
        c.object = o;
        c.lo = proxy->m_aabbMin;
        c.hi = proxy->m_aabbMax;
        if (o->getUserIndex() == kOwnerCollider) {
            auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
            if (!world->BlocksController(self, e)) return true;
            c.entry = e;
            c.closed = closedForms && MakeForm(*o->getCollisionShape(), o->getWorldTransform(), radius, halfSegment, c.form);
        } else if (o->getUserIndex() == kOwnerBody) {
            // A body is cast whole by Bullet, and only when one of its colliders blocks.
            const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            if (std::none_of(b->children.begin(), b->children.end(),
                             [&](const ColliderEntry* e) { return e->shape && world->BlocksController(self, e); }))
                return true;
        } else {
            return true;
        }
        out->push_back(c);
        return true;
    }
};

bool UprightCapsule(const btConvexShape& shape) {
    return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1;
}

}  // namespace

const std::vector<BulletWorld::Candidate>& BulletWorld::GatherForMove(CharacterController* c, const btConvexShape& shape,
                                                                      const Vector3& lo, const Vector3& hi) {
    m_Near.clear();
    GatherBoxes cb;
    cb.world = this;
    cb.self = c;
    cb.out = &m_Near;
    if (UprightCapsule(shape)) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        cb.closedForms = true;
        cb.radius = capsule.getRadius();
        cb.halfSegment = capsule.getHalfHeight();
    }
    m_Broadphase->aabbTest(ToBt(lo), ToBt(hi), cb);
    return m_Near;
}

BulletWorld::SweepHit BulletWorld::Sweep(CharacterController* c, const btConvexShape& shape, const Vector3& from,
                                         const Vector3& to, const std::vector<Candidate>& near) {
    SweepHit out;
    if ((to - from).sqrMagnitude() <= 0) return out;
    SweepBest best;
    best.motion = ToBt(to - from);
    const btVector3 start = ToBt(from), end = ToBt(to);
    // The sweep's own box: only candidates it overlaps can be met.
    btVector3 lo, hi;
    if (UprightCapsule(shape)) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btScalar r = capsule.getRadius();
        const btVector3 half(r, r + capsule.getHalfHeight(), r);
        lo = start;
        lo.setMin(end);
        hi = start;
        hi.setMax(end);
        lo -= half;
        hi += half;
    } else {
        shape.getAabb(btTransform(btQuaternion::getIdentity(), start), lo, hi);
        btVector3 lo2, hi2;
        shape.getAabb(btTransform(btQuaternion::getIdentity(), end), lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    for (const Candidate& k : near) {
        if (!TestAabbAgainstAabb2(lo, hi, k.lo, k.hi)) continue;
        if (k.closed) {
            const FormHit h = SweepAgainst(k.form, start, best.motion);
            if (h.hit && best.Open(h.fraction)) best.Offer(k.entry, h.fraction, h.point, h.normal);
            continue;
        }
        const btTransform fromPose(btQuaternion::getIdentity(), start), toPose(btQuaternion::getIdentity(), end);
        ControllerSweep cb;
        cb.world = this;
        cb.self = c;
        cb.out = &best;
        if (best.best) cb.m_closestHitFraction = KeepAbove(best.fraction);
        auto* object = const_cast<btCollisionObject*>(k.object);
        btCollisionWorld::objectQuerySingle(&shape, fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb, 0);
    }
    if (!best.best) return out;
    out.fraction = static_cast<float>(best.fraction);
    out.collider = best.best->collider;
    out.point = FromBt(best.point);
    out.normal = FromBt(best.normal);
    return out;
}

Vector3 BulletWorld::SurfaceNormalBelow(CharacterController* c, const Vector3& point, float reach,
                                        const std::vector<Candidate>& near) {
    struct Down : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const BulletWorld* world = nullptr;
        const CharacterController* self = nullptr;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (!world->BlocksController(self, BulletWorld::EntryOf(r.m_collisionObject, child))) return m_closestHitFraction;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    const btVector3 from = ToBt(point + Vector3::up * reach);
    const btVector3 to = ToBt(point - Vector3::up * reach);
    const btVector3 lo(from.x(), to.y(), from.z()), hi(from.x(), from.y(), from.z());
    Down cb(from, to);
    cb.world = this;
    cb.self = c;
    // The move's candidates hold everything the ray can meet: closed forms
    // of the shapes themselves (no capsule around the ray), Bullet's ray for the rest.
    bool hit = false;
    btScalar best = 1;
    btVector3 normal(0, 1, 0);
    for (const Candidate& k : near) {
        if (!TestAabbAgainstAabb2(lo, hi, k.lo, k.hi)) continue;
        SweepForm form;
        if (k.entry && MakeForm(*k.object->getCollisionShape(), k.object->getWorldTransform(), 0, 0, form)) {
            const FormHit h = SweepAgainst(form, from, to - from);
            if (h.hit && (!hit || h.fraction < best)) {
                hit = true;
                best = h.fraction;
                normal = h.normal;
            }
            continue;
        }
        const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
        auto* object = const_cast<btCollisionObject*>(k.object);
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(),
                                        cb);
    }
    if (cb.hasHit() && (!hit || cb.m_closestHitFraction < best)) {
        hit = true;
        normal = cb.m_hitNormalWorld;
    }
    if (!hit || normal.length2() <= 0) return Vector3::up;
    Vector3 n = FromBt(normal).normalized();
    if (n.y < 0) n = n * -1.0f;
    return n;
}

void BulletWorld::ControllerMoved(CharacterController* c, uint64_t clockBefore) {
    ColliderEntry* e = c->m_Entry;
    if (!e || !e->object) return;
    m_InMove = true;
    PushPose(*e);
    m_InMove = false;
    if (!m_StructureDirty && m_SeenClock == clockBefore) m_SeenClock = Transform::LastStamp();
}

void BulletWorld::WakeBodies(const std::vector<Candidate>& near) {
    for (const Candidate& k : near) {
        if (k.object->getUserIndex() != kOwnerBody) continue;
        BodyEntry* b = static_cast<BodyEntry*>(k.object->getUserPointer());
        if (b->simulated && b->inWorld && !b->body->isActive()) b->body->activate();
    }
}

// --- state ----------------------------------------------------------------------

uint64_t BulletWorld::StateHash() {
    Refresh();
    uint64_t h = 1469598103934665603ull;  // FNV-1a 64
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    auto mixVector = [&](const Vector3& v) {
        mix(v.x);
        mix(v.y);
        mix(v.z);
    };
    // Bodies and controllers together, in creation order.
    std::map<uint64_t, std::pair<const BodyEntry*, const ColliderEntry*>> all;
    for (const auto& [order, b] : m_Bodies) all[order].first = b.get();
    for (const auto& [order, e] : m_Colliders)
        if (e->controller) all[order].second = e.get();
    for (const auto& [order, item] : all) {
        Transform* t = item.first ? item.first->rigidbody->transform() : item.second->collider->transform();
        mixVector(t->position());
        const Quaternion q = t->rotation();
        mix(q.x);
        mix(q.y);
        mix(q.z);
        mix(q.w);
        if (item.first) {
            mixVector(item.first->rigidbody->velocity());
            mixVector(item.first->rigidbody->angularVelocity());
        } else {
            mixVector(static_cast<CharacterController*>(item.second->collider)->velocity());
        }
    }
    return h;
}

}  // namespace engine::detail
