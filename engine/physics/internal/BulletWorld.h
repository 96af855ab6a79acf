#pragma once
// The physics world's internals: the Bullet objects of every collider and
// body, the pairs of the last step, and the controller's sweeps. Only
// engine/physics sources include this header (it sees Bullet).
//
// Ownership. Each collider in the world has one ColliderEntry. A collider
// carried by a body is a child of that body's compound shape (child i of
// the compound is body.children[i]); every other collider has its own
// collision object: static scenery (flagged static, its box refreshed only
// when its object moves), or a controller's kinematic capsule. Each Bullet
// object's user index says which kind it is and its user pointer points to
// the entry.
// An entry made between two refreshes waits on m_NewColliders or
// m_NewBodies, placed nowhere; the next refresh moves it into the maps.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/SweepForms.h"

namespace engine {
class CharacterController;
class Rigidbody;
class ControllerHit;
}  // namespace engine

namespace engine::detail {

struct BodyEntry;

// Which notice interfaces an object's components implement, cached by the
// object's component list (its length and its newest component's creation
// order change whenever a component comes or goes), so that a pair whose
// objects listen to nothing costs no interface tests.
struct Interests {
    int32_t id = 0;            // the object's instance id the cache is for
    size_t count = 0;          // its component count then
    uint64_t newest = 0;       // its newest component's creation order then
    uint8_t mask = 0;          // bits of NoticeBit
};
enum NoticeBit : uint8_t {
    kZoneEntered = 1, kZoneStay = 2, kZoneLeft = 4, kContactEntered = 8, kContactStay = 16, kContactLeft = 32,
};

// Bullet user index of an object: what its user pointer points to.
enum : int { kOwnerCollider = 1, kOwnerBody = 2 };

struct ColliderEntry {
    Collider* collider = nullptr;         // the collider (alive while the entry exists)
    uint64_t order = 0;                   // its creation order
    bool controller = false;              // a CharacterController
    BodyEntry* body = nullptr;            // the body carrying it, or null: its own object
    std::unique_ptr<btCollisionObject> object;  // own object (null when carried)
    std::unique_ptr<btCollisionShape> shape;    // its Bullet shape, built at world scale
    std::unique_ptr<btTriangleIndexVertexArray> meshData;  // a mesh's triangles for the shape
    std::vector<btScalar> meshVertices;   // scaled vertices the mesh data points into
    std::vector<int> meshIndices;         // indices the mesh data points into
    uint64_t stamp = 0;                   // the transform stamp last pushed
    Vector3 scale{1, 1, 1};               // the scale the shape was built for
    int layer = 0;                        // the layer last pushed
    bool trigger = false;                 // the trigger flag last pushed
    bool waiting = false;                 // in m_NewColliders: not yet placed by a refresh
    size_t slot = 0;                      // its place in m_NewColliders while waiting
    Interests hears[2];                   // what its object and its body's object listen to
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;       // the component
    uint64_t order = 0;                   // its creation order
    std::unique_ptr<btRigidBody> body;    // the Bullet body (null until built)
    std::unique_ptr<btCompoundShape> compound;  // its colliders' shapes
    std::vector<ColliderEntry*> children; // carried colliders, in creation order
    std::vector<ColliderEntry*> riders;   // colliders of its subtree with their own objects (triggers)
    uint64_t stamp = 0;                   // its transform's stamp last pushed
    uint64_t childStamp = 0;              // largest stamp of the children below it last built
    bool rebuild = true;                  // the compound must be built again
    bool wake = false;                    // a velocity was set before it was built: it starts awake
    bool simulated = false;               // stepped (not on a controller's object, not kinematic)
    bool inWorld = false;                 // added to the Bullet world
    bool waiting = false;                 // in m_NewBodies: not yet built by a refresh
    size_t slot = 0;                      // its place in m_NewBodies while waiting
};

// One pair of colliders that touched in the last step, keyed by their orders.
struct PairState {
    std::pair<uint64_t, uint64_t> key;    // (a's creation order, b's), a < b
    Ref<Collider> a, b;                   // a has the lower creation order
    bool zone = false;                    // a zone pair (else a contact pair)
    int count = 0;                        // contact points kept (at most 4)
    std::array<btVector3, 4> point;       // where they touch
    std::array<btVector3, 4> normal;      // from b towards a
    std::array<float, 4> separation;      // distance at each point (negative: overlap)
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void BodySettingsChanged(Rigidbody* rb);
    void StructureChanged() { m_StructureDirty = true; }

    // Pushes whatever changed (structure, poses, shapes, layers) to Bullet.
    void Refresh();
    void Step(float dt);

    // --- queries ------------------------------------------------------------
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t mask, bool triggers,
                 RaycastHit* hit, std::vector<RaycastHit>* all);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int32_t mask,
                    bool triggers, RaycastHit* hit, std::vector<RaycastHit>* all);
    void OverlapSphere(const Vector3& position, float radius, int32_t mask, bool triggers,
                       std::vector<Collider*>* out, bool* any);

    // --- the controller ------------------------------------------------------
    // A sweep of `c`'s capsule from `from` to `to` (capsule centres), against
    // what blocks controllers. Returns the fraction reached (1: clear).
    struct SweepHit {
        float fraction = 1;
        Collider* collider = nullptr;
        Vector3 point;
        Vector3 normal;
    };
    // What may block one Move, found by one broadphase query over the whole
    // move's bounds (`lo` to `hi`: the rise, the slides and the ground
    // probe); the move's sweeps test only these. Shapes a closed form covers
    // carry it (made for the controller's capsule); the rest are cast by
    // Bullet one object at a time. Valid until the next Move gathers.
    struct Candidate {
        const btCollisionObject* object = nullptr;
        ColliderEntry* entry = nullptr;  // an own object's entry; null for a body (Bullet casts its compound)
        btVector3 lo, hi;                // its broadphase box
        bool closed = false;             // `form` holds its closed form
        SweepForm form;
    };
    const std::vector<Candidate>& GatherForMove(CharacterController* c, const btConvexShape& shape, const Vector3& lo,
                                                const Vector3& hi);
    SweepHit Sweep(CharacterController* c, const btConvexShape& shape, const Vector3& from, const Vector3& to,
                   const std::vector<Candidate>& near);
    // The surface normal under a point, by a short ray down, for telling a
    // step's edge from a slope; up when nothing is found.
    // Only what the move gathered counts (its bounds reach this far below).
    Vector3 SurfaceNormalBelow(CharacterController* c, const Vector3& point, float reach,
                               const std::vector<Candidate>& near);
    // The controller's capsule moved: the world sees the new pose. When the
    // world was up to date at `clockBefore` (the stamp clock as the move
    // began), it stays so: only this controller's transform changed since.
    void ControllerMoved(CharacterController* c, uint64_t clockBefore);
    // Wakes the simulated bodies among a move's candidates: a controller
    // takes no part in Bullet's activation, so a body asleep against it
    // (on its head) would not wake when it walks away.
    void WakeBodies(const std::vector<Candidate>& near);

    // --- settings and state -------------------------------------------------
    Vector3 gravity() const { return m_Gravity; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool v) { m_QueriesHitTriggers = v; }
    bool Ignores(int a, int b) const { return (m_Ignore[a & 31] >> (b & 31) & 1u) != 0; }
    void SetIgnore(int a, int b, bool ignore);
    uint64_t StateHash();

    // Values a body reads while in the world.
    btRigidBody* BulletBody(const Rigidbody* rb) const;
    // The collider of a Bullet object (a compound child by index).
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static ColliderEntry* EntryOf(const btCollisionObject* o, int childIndex);
    // Whether a collider of this entry counts for a query.
    static bool Accepts(const ColliderEntry* e, int32_t mask, bool triggers) {
        return e && e->collider->IsAlive() && (mask >> e->collider->gameObject()->layer() & 1) != 0 &&
               (triggers || !e->collider->isTrigger());
    }
    bool BlocksController(const CharacterController* c, const ColliderEntry* e) const;

    btDiscreteDynamicsWorld& world() { return *m_World; }

private:
    // Makes the broadphase, solver and Bullet world anew (the constructor,
    // and RenewIfEmptied).
    void MakeBullet();
    // Starts Bullet over when it has held an object and holds none (at the
    // top of a refresh that has work, before any object goes in).
    void RenewIfEmptied();
    void BuildShape(ColliderEntry& e);
    void AddOwnObject(ColliderEntry& e);
    void RemoveOwnObject(ColliderEntry& e);
    void PushPose(ColliderEntry& e);
    void BuildBody(BodyEntry& b);
    void RemoveBodyFromWorld(BodyEntry& b);
    void ApplyBodySettings(BodyEntry& b);
    BodyEntry* DesiredBody(const ColliderEntry& e) const;
    void RefreshStructure();
    // The refresh's three passes over one entry each (by its place in the lists).
    void RefreshBody(size_t i);
    void RefreshCollider(size_t i);
    void RefreshBodyLayer(size_t i);
    // Maps each entry's transform and its ancestors to the entries whose pose
    // they carry (and a body's carried colliders' transforms to the body).
    void BuildWatch();
    void DropPairsOf(uint64_t order);
    void CollectPairs(std::vector<PairState>& out);
    void SendNotices();
    void Deliver(int kind, const PairState& pair, bool selfIsA);

    class Filter;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<Filter> m_Filter;

    std::map<uint64_t, std::unique_ptr<ColliderEntry>> m_Colliders;  // by creation order
    std::map<uint64_t, std::unique_ptr<BodyEntry>> m_Bodies;         // by creation order
    // Entries that entered since the last refresh, which puts them into the
    // maps: one that leaves before it costs no map work and no Bullet work.
    std::vector<std::unique_ptr<ColliderEntry>> m_NewColliders;
    std::vector<std::unique_ptr<BodyEntry>> m_NewBodies;
    // Emptied entries, reused by the next Add.
    std::vector<std::unique_ptr<ColliderEntry>> m_SpareColliders;
    std::vector<std::unique_ptr<BodyEntry>> m_SpareBodies;
    // m_Colliders' and m_Bodies' entries in order with their transforms (an
    // object's transform is its own for life), for the refresh's walk.
    std::vector<std::pair<ColliderEntry*, const Transform*>> m_ColliderList;
    std::vector<std::pair<BodyEntry*, Transform*>> m_BodyList;
    bool m_ListsDirty = true;                    // an entry came or went since the lists were made
    // The transforms whose change can move an entry, with those entries'
    // places in the lists: a refresh that finds every change since the last
    // one in the transform change log looks only at these entries.
    struct Watched {
        std::vector<uint32_t> bodies, colliders;
    };
    std::unordered_map<const Transform*, Watched> m_Watch;
    bool m_WatchDirty = true;         // the lists changed since m_Watch was made
    uint64_t m_WatchHierarchy = 0;    // the hierarchy clock when m_Watch was made
    std::vector<uint32_t> m_TouchedBodies, m_TouchedColliders;  // a logged refresh's entries, in list order
    std::vector<PairState> m_Pairs;   // pairs of the last step, by key
    std::vector<PairState> m_Before;  // the step before's, while notices go out (its memory reused)
    bool m_Sending = false;           // notices are going out: drops of pairs wait
    std::vector<uint64_t> m_DropLater;  // colliders that left the world while notices went out
    std::vector<size_t> m_Entering, m_Staying;  // pairs of the step entered and stayed, while notices go out
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, size_t>> m_SortKeys;  // pair keys and places, for sorting
    std::vector<PairState> m_SortScratch;  // the pairs in key order while they are sorted
    bool m_StructureDirty = false;   // colliders or bodies came or went
    bool m_Used = false;             // an object has gone into Bullet since it was made
    uint64_t m_SeenClock = 0;        // the transform stamp clock at the last refresh
    Vector3 m_Gravity;               // world gravity
    bool m_QueriesHitTriggers = true;  // the trigger rule of UseGlobal
    std::array<uint32_t, 32> m_Ignore{};  // the layer ignore table
    std::vector<Candidate> m_Near;   // the candidates of the Move in progress
    bool m_InMove = false;           // a move pushes its controller's pose (it wakes its candidates itself)
};

}  // namespace engine::detail
