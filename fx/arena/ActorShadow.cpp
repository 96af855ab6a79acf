/*
 * Each late frame the projector is put back over the actor first, then one downward ray cast
 * supplies everything else: grounded state, height, shadow size, clip planes and marker positions.
 * OnCreated must have run before that, because the offset, rotation and marker angles it records
 * are what later frames restore. ScaleSize runs the same update on demand, and ShowShadow switches
 * only the projector.
 */
#include "fx/arena/ActorShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

BD_REGISTER_TYPE(Zestrun::ActorShadow)

namespace Zestrun {

void ActorShadow::Reflect(engine::TypeBuilder<ActorShadow>& type) {
    type.Base<engine::Component>()
        .Field("actorShadow", &ActorShadow::actorShadow)
        .Field("shadowSize", &ActorShadow::shadowSize)
        .Field("shadowSizeFar", &ActorShadow::shadowSizeFar)
        .Field("maxShadowSize", &ActorShadow::maxShadowSize)
        .Field("minShadowSize", &ActorShadow::minShadowSize)
        .Field("raycastStartHeight", &ActorShadow::raycastStartHeight)
        .Field("maxHeight", &ActorShadow::maxHeight)
        .Field("currHeight", &ActorShadow::currHeight)
        .Field("adjustClipPlane", &ActorShadow::adjustClipPlane)
        .Field("farClipHeight", &ActorShadow::farClipHeight)
        .Field("grounded", &ActorShadow::grounded)
        .Field("groundLayer", &ActorShadow::groundLayer)
        .Field("groundIndicator", &ActorShadow::groundIndicator)
        .Field("lowestGroundIndicator", &ActorShadow::lowestGroundIndicator)
        .Field("hitGroundChangeEvent", &ActorShadow::hitGroundChangeEvent)
        .Method("ShowShadow", &ActorShadow::ShowShadow)
        .Method("ScaleSize", &ActorShadow::ScaleSize);
}

void ActorShadow::OnCreated() {
    if (engine::Projector* p = actorShadow.Get()) {
        // A world-space offset, never turned by the actor's rotation, so a turning actor does not
        // swing the projector around itself.
        actorShadowPosition = p->transform()->position() - transform()->position();
        actorShadowRotation = p->transform()->rotation();
    }
    if (engine::Transform* t = groundIndicator.Get()) groundIndicatorAngles = t->eulerAngles();
    if (engine::Transform* t = lowestGroundIndicator.Get()) lowestGroundIndicatorAngles = t->eulerAngles();
}

void ActorShadow::OnLateFrame() {
    // Goes first because the clip depth computed next assumes the projector already stands at the
    // actor plus its offset.
    PointDownwards();
    UpdateShadowSize();
}

void ActorShadow::PointDownwards() {
    engine::Projector* p = actorShadow.Get();
    if (!p) return;
    p->transform()->SetPosition(transform()->position() + actorShadowPosition);
    p->transform()->SetRotation(actorShadowRotation);
}

void ActorShadow::UpdateShadowSize() {
    // Kept before the reset so the end of the update can tell a change from a repeat.
    const bool was = hitGroundState;
    grounded = nullptr;
    hitGroundState = false;
    const engine::Vector3 actor = transform()->position();
    engine::RaycastHit hit;
    // Starting above the actor still finds ground level with its origin or slightly higher. With
    // the default heights 1 and 10 the ray is 11 long, and ground 2 below the actor gives a hit
    // distance of 3 and a currHeight of 2.
    const bool found = engine::Physics::Raycast(actor + engine::Vector3::up * raycastStartHeight, engine::Vector3::down,
                                                hit, raycastStartHeight + maxHeight, groundLayer);
    engine::Projector* p = actorShadow.Get();
    const engine::Vector3 forward = actorShadowRotation * engine::Vector3::forward;
    float size = shadowSizeFar;
    float depth = 0;
    if (found) {
        hitGroundState = true;
        grounded = hit.transform();
        currHeight = hit.distance - raycastStartHeight;
        if (p) {
            // Ground above the actor gives a negative height, clamped to 0. A maxHeight of 0
            // counts as fully far instead of dividing by zero. With sizes 1 and 0, height 2 of 10
            // gives t = 0.2 and size 0.8.
            const float t = maxHeight != 0 ? std::clamp(currHeight / maxHeight, 0.0f, 1.0f) : 1.0f;
            size = shadowSize + (shadowSizeFar - shadowSize) * t;
            // Distance from the projector to the ground along its view direction. A projector 3
            // above the actor facing straight down, with ground 2 below the actor, gives 5, hence
            // a near plane of 4 and a far plane of 7 by default.
            depth = engine::Vector3::Dot(hit.point - (actor + actorShadowPosition), forward);
        }
    } else if (p) {
        // Without ground, the point maxHeight below the actor stands in for the hit.
        depth = engine::Vector3::Dot(engine::Vector3::up * -maxHeight - actorShadowPosition, forward);
    }
    if (p) {
        // The upper bound is raised to at least minShadowSize, since std::clamp needs ordered
        // bounds; if the two conflict, the minimum wins.
        if (p->orthographic())
            p->SetOrthographicSize(std::clamp(size, minShadowSize, std::max(minShadowSize, maxShadowSize)));
        else
            p->SetFieldOfView(2 * std::atan(std::max(shadowSize, shadowSizeFar) / maxHeight) * 57.29578f);
        if (adjustClipPlane) {
            p->SetNearClipPlane(std::max(depth - shadowSize, 0.01f));
            p->SetFarClipPlane(depth + farClipHeight);
        }
    }
    const float actorYaw = transform()->eulerAngles().y;
    if (engine::Transform* marker = groundIndicator.Get()) {
        // Without a hit the marker follows the actor sideways but keeps its last height.
        marker->SetPosition(found ? hit.point : engine::Vector3(actor.x, marker->position().y, actor.z));
        marker->SetEulerAngles({groundIndicatorAngles.x, actorYaw, groundIndicatorAngles.z});
    }
    if (engine::Transform* marker = lowestGroundIndicator.Get()) {
        if (found) {
            engine::Vector3 lowest = hit.point;
            // Ray length left below the probe's start, so both casts end maxHeight below the
            // actor. In the example above: 11 - 3 - 1 = 7.
            const float rest = raycastStartHeight + maxHeight - hit.distance - shadowSize;
            // Keeps the lowest upward-facing hit whatever order the hits come in; with none, the
            // first hit stands.
            if (rest > 0)
                for (const engine::RaycastHit& h :
                     engine::Physics::RaycastAll(hit.point + engine::Vector3::down * shadowSize, engine::Vector3::down, rest))
                    if (h.normal.y > 0 && h.point.y < lowest.y) lowest = h.point;
            marker->SetPosition(lowest);
        } else {
            marker->SetPosition({actor.x, marker->position().y, actor.z});
        }
        marker->SetEulerAngles({lowestGroundIndicatorAngles.x, actorYaw, lowestGroundIndicatorAngles.z});
    }
    // Raised last, so handlers see this update's height, ground and markers.
    if (hitGroundState != was) hitGroundChangeEvent.Invoke(hitGroundState);
}

void ActorShadow::ScaleSize() {
    // Runs the whole update, so it can move the markers and raise the event too, not just resize.
    if (engine::Projector* p = actorShadow.Get(); p && p->enabled()) UpdateShadowSize();
}

void ActorShadow::ShowShadow(bool _show) {
    if (engine::Projector* p = actorShadow.Get()) p->SetEnabled(_show);
}

}  // namespace Zestrun
