// Walking speed, the bounded moves, knock-back and the conversion of an
// event's knock-back vector into world space.

#include <cmath>

#include "combat/actions/UnitActions.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/anim/Animation.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

// Turns a unit's stats, knock-back impulses and skill motion curves into displacements. An impulse
// passes through addImpact into impactVelocity, which updateImpactMotion spends step by step
// through characterControllerBoundedMove, where a set controlDisabled or a disabled controller
// stops it. The curve methods only predict: they read curAction and curActionPlayedTime and move
// nothing. characterControllerBoundedCheck likewise just clips a wanted move against the nav mesh
// and hands the result back in newMoveVector.
float Unit::CurMoveSpeedW() const {
    UnitAttribCPN* s = stats();
    return moveSpeedRatio * static_cast<float>(s ? s->CurMoveSpeed() : 0) + moveSpeedAdd;
}

void Unit::characterControllerBoundedMove(const engine::Vector3& moveVector) {
    if (controlDisabled) return;
    engine::CharacterController* cc = characterController.Get();
    if (cc && cc->enabled()) cc->Move(moveVector);
}

void Unit::characterControllerBoundedSimpleMove(const engine::Vector3& velocity) {
    if (controlDisabled) return;
    if (engine::CharacterController* cc = characterController.Get(); cc && cc->enabled()) cc->SimpleMove(velocity);
}

namespace {
// Treats a as a horizontal forward axis and derives the right axis from it as (a.z, 0, -a.x). With
// a = (1, 0, 0), src (2, 1, 3) becomes (3, 1, -2). The result keeps the length of src only if a
// has unit length.
engine::Vector3 Combine(const engine::Vector3& a, const engine::Vector3& src) {
    return engine::Vector3(a.z, 0, -a.x) * src.x + engine::Vector3::up * src.y + a * src.z;
}
}  // namespace

engine::Vector3 Unit::transformVectorRadial(const engine::Vector3& srcVec, const engine::Vector3& atVec) const {
    engine::Vector3 a(atVec.x, 0, atVec.z);
    // Below a horizontal length of 1e-4 the direction can't be normalised reliably, so the unit's
    // own heading stands in for it.
    if (a.sqrMagnitude() < 1e-8f) {
        const float y = transform()->eulerAngles().y * engine::Mathf::Deg2Rad;
        a = engine::Vector3(std::sin(y), 0, std::cos(y));
    } else {
        a = a.normalized();
    }
    return Combine(a, srcVec);
}

engine::Vector3 Unit::transformVectorEulerY(const engine::Vector3& srcVec) const {
    const float y = transform()->eulerAngles().y * engine::Mathf::Deg2Rad;
    return Combine(engine::Vector3(std::sin(y), 0, std::cos(y)), srcVec);
}

void Unit::addImpact(const engine::Vector3& impactForce) {
    engine::Rigidbody* body = rigidbody();
    const float mass = body && body->mass() > 0 ? body->mass() : 1.f;
    const engine::Vector3 v = impactForce / mass;
    const float m = impactVelocity.magnitude();
    if (m <= 1e-5f) {
        impactVelocity = v;
        return;
    }
    const engine::Vector3 dir = impactVelocity / m;
    const float along = engine::Vector3::Dot(impactForce, dir);
    const engine::Vector3 cross = v - dir * along;
    // A push along the current motion doesn't add up with it: the larger of the two speeds wins,
    // and only the sideways part is added. With mass 1, (5, 0, 0) hit by (3, 0, 2) gives (5, 0,
    // 2). A push against the motion is added whole.
    if (along > 0)
        impactVelocity = dir * std::max(along, m) + cross;
    else
        impactVelocity = impactVelocity + v;
}

void Unit::updateImpactMotion(float dt) {
    if (walkGiven) {
        impactVelocity = engine::Vector3::zero;
        return;
    }
    engine::CharacterController* cc = characterController.Get();
    if (!cc || !cc->enabled()) return;
    characterControllerBoundedMove(impactVelocity * dt);
    // Tested after the move, so landing in this step already brakes in this step.
    if (cc->isGrounded()) {
        const float len = impactVelocity.magnitude();
        const float shrink = IMPACT_GROUND_DECELERATION * dt;
        // Takes a fixed amount off the length and keeps the direction: length 6 with shrink 2 is
        // scaled by 4/6. The zero branch also keeps a zero length out of the division.
        impactVelocity = len <= shrink ? engine::Vector3::zero : impactVelocity * ((len - shrink) / len);
        // Without this, gravity would pile up step after step while the unit stands on the ground.
        if (impactVelocity.y < 0) impactVelocity.y = 0;
    }
    impactVelocity = impactVelocity + engine::Physics::gravity() * dt;
}

engine::Vector3 Unit::getLocomotionDelta(float eventTime) const {
    if (!curAction || curAction->actionEnum != ActionEnum::MELEE_ATTACK) return engine::Vector3::zero;
    SkillInfo* s = curAction->skill();
    const float played = curActionPlayedTime;
    // The curves hold positions over skill time, so the delta is the value at eventTime minus the
    // value already played. An event at or before the played time yields zero.
    if (!s || !s->locomotionEnable || eventTime <= played) return engine::Vector3::zero;
    return {s->locomotionX.Evaluate(eventTime) - s->locomotionX.Evaluate(played),
            s->locomotionY.Evaluate(eventTime) - s->locomotionY.Evaluate(played),
            s->locomotionZ.Evaluate(eventTime) - s->locomotionZ.Evaluate(played)};
}

engine::Vector3 Unit::calcSkillEndPosition(float& skillEndDelay) const {
    skillEndDelay = 0;
    SkillInfo* s = curAction ? curAction->skill() : nullptr;
    if (!s || !s->locomotionEnable) return transform()->position();
    float total = 0;
    if (engine::Animation* anim = targetAnimationComponent.Get()) {
        if (engine::AnimationState* st = anim->GetState(s->animationName)) total += st->length();
        if (!s->endAnimationName.empty())
            if (engine::AnimationState* st = anim->GetState(s->endAnimationName)) total += st->length();
    }
    const float played = curActionPlayedTime;
    // Not clamped, so it is negative once the action has played past the summed clip lengths. A
    // clip that isn't found adds nothing to that sum.
    skillEndDelay = total - played;
    const engine::Vector3 d(s->locomotionX.Evaluate(total) - s->locomotionX.Evaluate(played),
                            s->locomotionY.Evaluate(total) - s->locomotionY.Evaluate(played),
                            s->locomotionZ.Evaluate(total) - s->locomotionZ.Evaluate(played));
    return transform()->TransformPoint(d);
}

bool Unit::characterControllerBoundedCheck(const engine::Vector3& startPos, const engine::Vector3& moveVector,
                                           const engine::Vector3& terminateDir, engine::Vector3& newMoveVector,
                                           int recurDepth) {
    engine::CharacterController* cc = characterController.Get();
    const float hlen = std::sqrt(moveVector.x * moveVector.x + moveVector.z * moveVector.z);
    const float reach = std::max(hlen, (cc ? cc->radius() + cc->height() : 0.f) + 32.f);
    engine::NavMeshHit near;
    if (!engine::NavMesh::FindNearestPoint(startPos, reach, allUnitsNavLayerMask, near)) {
        newMoveVector = moveVector;
        return false;
    }
    const engine::Vector3 start(startPos.x, near.position.y, startPos.z);
    const engine::Vector3 end = start + moveVector;
    engine::NavMeshHit endHit;
    const bool endFound = engine::NavMesh::FindNearestPoint(end, reach, allUnitsNavLayerMask, endHit);
    engine::NavMeshHit edge;
    if (engine::NavMesh::CastRay(start, end, allUnitsNavLayerMask, edge)) {
        const engine::Vector3 n(edge.normal.x, 0, edge.normal.z);
        // Slides only along edges whose normal faces against terminateDir, and only at depth 0 or
        // 1, which bounds the recursion. Otherwise the move ends at the edge.
        if (recurDepth <= 1 && (n.x * terminateDir.x + n.z * terminateDir.z) < 0) {
            const engine::Vector3 toEdge = edge.position - startPos;
            engine::Vector3 rest = (startPos + moveVector) - edge.position;
            const engine::Vector3 nn = n.sqrMagnitude() > 0 ? n.normalized() : n;
            // Removes the part of the leftover move that points through the edge. From the origin,
            // move (3, 0, 4) meeting normal (0, 0, -1) at (1.5, 0, 2) leaves (1.5, 0, 0), so the
            // slide is (3, 0, 2), which is then checked in turn.
            rest = rest - nn * engine::Vector3::Dot(rest, nn);
            engine::Vector3 slide = toEdge + rest;
            slide.y = moveVector.y;
            characterControllerBoundedCheck(startPos, slide, terminateDir, newMoveVector, recurDepth + 1);
            return true;
        }
        newMoveVector = edge.position - startPos;
        newMoveVector.y = std::max(moveVector.y, edge.position.y - startPos.y);
        return true;
    }
    newMoveVector = moveVector;
    // Raises the move to the mesh height at its end, so that a unit going uphill isn't sent below
    // the ground.
    if (endFound && endHit.position.y - startPos.y > newMoveVector.y) newMoveVector.y = endHit.position.y - startPos.y;
    return false;
}
