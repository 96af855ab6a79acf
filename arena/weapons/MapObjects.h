#pragma once
// The arena's map pieces, authored in the map scenes.
//
// Zestrun::TrapTrigger — a trap zone in step with the room's frame counter:
// with an active duration of d seconds (T = 50 d frames) it is on for the
// room frames T..2T-1, 3T..4T-1, and so on; d = 0 is always on. A counter
// that jumps past the switch frame (a resynchronisation) keeps it off for
// that period. While on, a unit entering it is told (a transformed unit of
// a character that ignores traps is not).
//
// Zestrun::VelocityModifier — a zone that pushes the units inside it by its
// velocity turned into world space; a unit keeps one push per zone.
//
// Zestrun::ShootingTarget — a practice target: a bullet on "IOBullet"
// entering it is reported to its shooter's unit, when the room knows one.
//
// Zestrun::NavMeshBakingRoot — holds the geometry the navigation mesh is
// baked from: at creation it turns the renderers under its roots off and
// deactivates its own object.
//
// Zestrun::SpawnPointGenerater — the map's collider outline as 2D edges and
// the two crossing queries over a box tree of them (Line2DTreeNode), the
// nearest crossing and any crossing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/events/IZoneLeftHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "foundation/geometry/Bound2D.h"
#include "foundation/geometry/Line2D.h"

namespace Zestrun {

class TrapTrigger : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(TrapTrigger)
public:
    static constexpr uint32_t kFramesPerSecond = 50;  // room frames in a second

    uint32_t m_ActiveDuration = 0;  // seconds; 0: always on
    std::vector<engine::Ref<engine::GameObject>> m_TrapActiveObject;  // shown while on
    engine::Ref<engine::Collider> m_TriggerCollider;
    uint32_t m_TargetFrame = 0;  // the on and off period, frames

    bool IsOn() const { return m_On; }
    void SwitchTrigger(bool switchOn);
    engine::Routine TriggerRoutine();
    void OnZoneEntered(engine::Collider& other) override;

protected:
    void OnStarted() override;

private:
    bool m_On = false;
};

class VelocityModifier : public engine::Component, public engine::IZoneEnteredHandler, public engine::IZoneLeftHandler {
    BD_REFLECT_OBJECT(VelocityModifier)
public:
    engine::Vector3 m_ApplyVelocity;  // in the zone's own space
    engine::Vector3 m_WorldVelocity;

    void Recalculate();
    void OnZoneEntered(engine::Collider& other) override;
    void OnZoneLeft(engine::Collider& other) override;

protected:
    void OnStarted() override { Recalculate(); }
};

class ShootingTarget : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(ShootingTarget)
public:
    uint32_t EntityId = 0;  // the target's number, from 1
    engine::BoundEvent<> HitEvent;
    engine::BoundEvent<> DieEvent;

    void OnZoneEntered(engine::Collider& other) override;
};

class NavMeshBakingRoot : public engine::Component {
    BD_REFLECT_OBJECT(NavMeshBakingRoot)
public:
    std::vector<engine::Ref<engine::Transform>> colliderRoots;
    bool applyInactive = false;  // renderers of inactive objects too

    void ChildRendererOn() { SetRenderers(true); }
    void ChildRendererOff() { SetRenderers(false); }

protected:
    void OnCreated() override;

private:
    void SetRenderers(bool on);
};

class SpawnPointGenerater : public engine::Component {
    BD_REFLECT_OBJECT(SpawnPointGenerater)
public:
    // A node of a box tree over the edges: its box holds its own edges and its children's.
    struct Line2DTreeNode {
        Bound2D bound;
        std::vector<int32_t> lineIndex;  // into the edge array
        std::unique_ptr<Line2DTreeNode> left;
        std::unique_ptr<Line2DTreeNode> right;
    };

    int32_t MapId = 0;
    std::vector<Line2D> colliderEdges;

    // The nearest crossing below lineDiv (a fraction along the segment);
    // true when one was found, lineDiv then being its fraction. An edge
    // index outside the array is skipped.
    static bool IntersectCollider(const std::vector<Line2D>& edges, const Line2DTreeNode* node, const Line2D& line,
                                  float& lineDiv);
    // Whether any edge crosses the segment.
    static bool IntersectCollider(const std::vector<Line2D>& edges, const Line2DTreeNode* node, const Line2D& line);
};

}  // namespace Zestrun
