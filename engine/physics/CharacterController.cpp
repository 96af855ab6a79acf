#include "engine/physics/CharacterController.h"
#include "engine/core/app/StepProfile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/events/IControllerHitHandler.h"
#include "engine/core/events/Notify.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ContentChecks.h"

BD_REGISTER_TYPE(engine::CharacterController)

namespace engine {

void Reflect(EnumBuilder<CollisionFlags>& e) {
    e.Flags()
        .Value("None", CollisionFlags::None)
        .Value("Sides", CollisionFlags::Sides)
        .Value("Above", CollisionFlags::Above)
        .Value("Below", CollisionFlags::Below);
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
    type.Base<Collider>()
        .Field("m_Radius", &CharacterController::m_Radius, Private | SerializeField)
        .Field("m_Height", &CharacterController::m_Height, Private | SerializeField)
        .Field("m_SlopeLimit", &CharacterController::m_SlopeLimit, Private | SerializeField)
        .Field("m_StepOffset", &CharacterController::m_StepOffset, Private | SerializeField)
        .Field("m_SkinWidth", &CharacterController::m_SkinWidth, Private | SerializeField);
}

void CharacterController::SetRadius(float value) {
    m_Radius = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    m_Height = value;
    ShapeChanged();
}

ShapeDesc CharacterController::Describe() const {
    // Upright whatever the object's rotation; the centre goes through the scale only.
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = 1;
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    d.center = t->position() + Vector3::Scale(m_Center, s);
    d.rotation = Quaternion::identity;
    d.radius = std::fabs(m_Radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    const float height = std::max(std::fabs(m_Height * s.y), 2 * d.radius);
    d.halfSegment = height * 0.5f - d.radius;
    return d;
}

std::string CharacterController::CheckContent(std::string& where) const {
    if (std::string p = Collider::CheckContent(where); !p.empty()) return p;
    const std::pair<const char*, float> values[] = {{"m_Radius", m_Radius},
                                                    {"m_Height", m_Height},
                                                    {"m_StepOffset", m_StepOffset},
                                                    {"m_SkinWidth", m_SkinWidth},
                                                    {"m_SlopeLimit", m_SlopeLimit}};
    for (const auto& [name, v] : values) {
        where = name;
        if (std::string p = detail::CheckNonNegative(v, name + 2); !p.empty()) return p;
    }
    where = "m_SlopeLimit";
    if (m_SlopeLimit > 180) return "a slope limit is at most 180 degrees";
    return {};
}

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One try at a move: with or without rising by the step offset first.
struct MoveResult {
    Vector3 center;
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    std::vector<ControllerHit> hits;
};

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& motion) {
    StepProfile::Scope profile(StepProfile::Physics);
    PhysicsWorld* module = PhysicsWorld::Find();
    if (!m_Entry || !module) {
        if (!m_WarnedOutside)
            Log::Warning("Move on a character controller that is not in the world (" + gameObject()->GetPath() + ")");
        m_WarnedOutside = true;
        return CollisionFlags::None;
    }
    m_WarnedOutside = false;
    if (!Finite(motion)) {
        Log::Warning("Move with a motion that is not finite (" + gameObject()->GetPath() + ")");
        return CollisionFlags::None;
    }
    detail::BulletWorld& world = module->impl();
    world.Refresh();
    const uint64_t clock = Transform::LastStamp();  // the world is up to date at this stamp
    if (!m_Entry || !m_Entry->object || !m_Entry->shape) return CollisionFlags::None;
    if (motion.sqrMagnitude() == 0) {
        // Nothing moves, so nothing is swept.
        m_Velocity = Vector3::zero;
        return m_Flags;
    }
    const btConvexShape& shape = *static_cast<const btConvexShape*>(m_Entry->shape.get());
    const ShapeDesc startShape = Describe();
    const Vector3 start = startShape.center;
    const float startFeet = start.y - startShape.halfSegment - startShape.radius;
    const float skin = std::max(m_SkinWidth, 1e-4f);
    const float walkableCos = std::cos(m_SlopeLimit * Mathf::Deg2Rad) - 1e-4f;
    const Vector3 horizontal(motion.x, 0, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);

    auto makeHit = [&](const detail::BulletWorld::SweepHit& h, const Vector3& part) {
        ControllerHit hit;
        hit.controller = this;
        hit.collider = h.collider;
        hit.point = h.point;
        hit.normal = h.normal;
        const float len = part.magnitude();
        hit.moveDirection = len > 0 ? part / len : Vector3::zero;
        hit.moveLength = len;
        return hit;
    };
    // Moves `at` along `delta` up to what it meets, keeping the skin from it.
    auto sweep = [&](const Vector3& delta, Vector3& at, detail::BulletWorld::SweepHit& hit) {
        const float len = delta.magnitude();
        if (len <= 0) return false;
        hit = world.Sweep(this, shape, at, at + delta);
        if (!hit.collider) {
            at += delta;
            return false;
        }
        const Vector3 dir = delta / len;
        const float approach = std::max(-Vector3::Dot(dir, hit.normal), 0.1f);
        const float travel = std::max(0.0f, hit.fraction * len - skin / approach);
        at += dir * travel;
        return true;
    };

    auto attempt = [&](bool allowStep) {
        MoveResult r;
        Vector3 pos = start;
        detail::BulletWorld::SweepHit h;
        float lift = 0;
        if (allowStep && horizontal.sqrMagnitude() > 0 && m_StepOffset > 0) {
            Vector3 at = pos;
            sweep(Vector3(0, m_StepOffset, 0), at, h);
            lift = at.y - pos.y;
            pos = at;
        }
        if (rise > 0 && sweep(Vector3(0, rise, 0), pos, h)) {
            r.flags = r.flags | CollisionFlags::Above;
            r.hits.push_back(makeHit(h, Vector3(0, rise, 0)));
        }
        // Collide and slide along what the horizontal part meets.
        Vector3 rest = horizontal;
        for (int i = 0; i < 4 && rest.sqrMagnitude() > 1e-12f; ++i) {
            const Vector3 before = pos;
            if (!sweep(rest, pos, h)) break;
            r.hits.push_back(makeHit(h, rest));
            const float remaining = std::max(0.0f, rest.magnitude() - (pos - before).magnitude());
            Vector3 left = rest.normalized() * remaining;
            // Everything the horizontal part meets acts as a wall (its
            // normal laid flat): slopes and steps are climbed by the rise
            // before and the landing after, so a capsule's rounded bottom
            // never rides up an edge higher than the step offset.
            const Vector3 n = h.normal;
            if (n.y < -0.1f) r.flags = r.flags | CollisionFlags::Above;
            else if (n.y < walkableCos) r.flags = r.flags | CollisionFlags::Sides;
            Vector3 wall(n.x, 0, n.z);
            if (wall.sqrMagnitude() > 1e-8f) {
                wall = wall.normalized();
                left = left - wall * Vector3::Dot(left, wall);
            } else {
                left = Vector3::zero;
            }
            left.y = 0;
            rest = left;
        }
        // The downward part: what the step rose, the move's own fall, and a
        // probe for ground within the skin's reach.
        const float reach = lift + fall;
        const float probe = reach + 2 * skin;
        const detail::BulletWorld::SweepHit g = world.Sweep(this, shape, pos, pos - Vector3(0, probe, 0));
        if (g.collider) {
            const float travel = std::max(0.0f, g.fraction * probe - skin);
            const float down = std::min(travel, reach);
            bool walkable = g.normal.y >= walkableCos;
            if (!walkable) {
                // On an edge the sweep's normal leans; the surface under the
                // contact, a little towards the capsule, tells a step from a slope.
                Vector3 inward(pos.x - g.point.x, 0, pos.z - g.point.z);
                if (inward.sqrMagnitude() > 0) inward = inward.normalized() * 0.01f;
                walkable = world.SurfaceNormalBelow(this, g.point + inward, 0.05f + skin).y >= walkableCos;
            }
            // A rise that lands on a steep surface, or on ground higher than
            // the step offset above where the move began, is undone.
            const bool tooHigh = g.point.y - (startFeet - skin) > m_StepOffset + 0.01f;
            if ((!walkable || tooHigh) && lift > 0) return std::pair<bool, MoveResult>(false, std::move(r));
            pos.y -= down;
            if (travel - down <= skin) {
                r.grounded = true;
                r.flags = r.flags | CollisionFlags::Below;
                r.hits.push_back(makeHit(g, Vector3(0, -std::max(reach, skin), 0)));
            }
        } else {
            pos.y -= reach;
        }
        r.center = pos;
        return std::pair<bool, MoveResult>(true, std::move(r));
    };

    auto [done, result] = attempt(true);
    if (!done) result = attempt(false).second;

    // The pose first, so that hit handlers see the controller where it stopped.
    const Vector3 offset = Describe().center - transform()->position();
    transform()->SetPosition(result.center - offset);
    world.ControllerMoved(this, clock);
    const float dt = Time::deltaTime();
    m_Velocity = dt > 0 ? (result.center - start) / dt : Vector3::zero;
    m_Grounded = result.grounded;
    m_Flags = result.flags;
    const CollisionFlags flags = m_Flags;
    Ref<CharacterController> self(this);
    // Hit handlers are game code run by this call: a quit they make outside
    // a frame frees no object until the call has returned.
    detail::CallScope scope(Application::World());
    // Handles taken first: a handler may destroy a collider met later in
    // this move, and that hit is then skipped.
    std::vector<ObjectHandle> met;
    met.reserve(result.hits.size());
    for (const ControllerHit& hit : result.hits) met.push_back(hit.collider ? hit.collider->GetHandle() : ObjectHandle{});
    for (size_t i = 0; i < result.hits.size(); ++i) {
        const ControllerHit& hit = result.hits[i];
        if (!self || !gameObject()->activeInHierarchy()) break;
        if (!met[i].IsLive()) continue;
        Notify<IControllerHitHandler>(gameObject(), [&](IControllerHitHandler& h) { h.OnControllerHit(hit); });
    }
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    const Vector3 g = PhysicsWorld::Find() ? PhysicsWorld::Find()->impl().gravity() : Vector3(0, -9.81f, 0);
    if (m_Grounded) m_FallSpeed = 0;
    m_FallSpeed += g.y * dt;
    Move(Vector3(speed.x * dt, m_FallSpeed * dt, speed.z * dt));
    return m_Grounded;
}

}  // namespace engine
