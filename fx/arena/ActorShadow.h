#pragma once
// Zestrun::ActorShadow — drives a projector blob shadow from a ray cast
// straight down. After each frame's updates it puts the projector back at
// the offset and rotation it had at creation (it neither turns nor tilts
// with the actor), then sizes it by the actor's height above the ground:
// the blend of shadowSize to shadowSizeFar over maxHeight (shadowSizeFar
// without ground), clamped to [minShadowSize, maxShadowSize] for an
// orthographic projector; a perspective one gets the field of view
// 2·atan(max(shadowSize, shadowSizeFar) / maxHeight), whatever the height.
// With adjustClipPlane the near plane is the ground's depth less
// shadowSize (at least 0.01) and the far plane lies farClipHeight beyond.
// It places up to two ground markers and raises hitGroundChangeEvent with
// the new state whenever grounding changes (true on the first update that
// finds ground, since it starts false). The ray cast, markers and event run
// without a projector or while it is hidden.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Projector.h"

namespace Zestrun {

class ActorShadow : public engine::Component {
    BD_REFLECT_OBJECT(ActorShadow)
public:
    // Raised with the new grounded state; handlers are bound on the template.
    using KilnBoolEvent = engine::BoundEvent<bool>;

    engine::Ref<engine::Projector> actorShadow;  // the shadow projector, optional
    float shadowSize = 1;           // size at height 0; near-plane margin; lowest-ground probe offset
    float shadowSizeFar = 0;        // size at maxHeight and beyond, and without ground
    float maxShadowSize = 1;        // upper clamp of an orthographic size
    float minShadowSize = 0.5f;     // lower clamp of an orthographic size
    float raycastStartHeight = 1;   // the ray starts this far above the actor
    float maxHeight = 10;           // how far below the actor ground is searched
    float currHeight = 0;           // output: height above the ground at the last hit
    bool adjustClipPlane = true;    // fit the near and far planes to the ground
    float farClipHeight = 2;        // the far plane's distance beyond the ground
    engine::Ref<engine::Transform> grounded;  // output: what the ray hit, or none
    engine::LayerMask groundLayer;  // layers that count as ground
    engine::Ref<engine::Transform> groundIndicator;        // marker on the ground below, optional
    engine::Ref<engine::Transform> lowestGroundIndicator;  // marker on the lowest upward surface below, optional
    KilnBoolEvent hitGroundChangeEvent;                    // the grounded state changed

    void PointDownwards();
    void UpdateShadowSize();
    void ScaleSize();
    void ShowShadow(bool _show);
    bool IsGrounded() const { return hitGroundState; }
    void OnLateFrame() override;

protected:
    void OnCreated() override;

private:
    engine::Vector3 actorShadowPosition;        // the projector's world offset from the actor at creation
    engine::Quaternion actorShadowRotation;     // its world rotation at creation
    engine::Vector3 groundIndicatorAngles;      // the marker's Euler angles at creation
    engine::Vector3 lowestGroundIndicatorAngles;  // the lowest marker's Euler angles at creation
    bool hitGroundState = false;                // the ray hit ground at the last update
};

}  // namespace Zestrun
