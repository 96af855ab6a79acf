#pragma once
// EnemyArrow — the 3D arrow on the player's unit that points at the nearest
// enemy.
//
// What it guarantees:
//   - The target comes from the player's controller on the same object
//     (INearestTargetSearch, taken at creation), asked at most once every
//     DELAY_CHECK_TIME seconds of game time; a search that finds nothing
//     keeps the current target.
//   - A target whose object is gone or whose stats report it dead is
//     dropped in the next frame, without waiting for the next search.
//   - The arrow's renderer is shown exactly while there is a target, and
//     after each frame's updates the arrow looks at it.
//   - Skill events that hide the unit hide the arrow and its renderer too
//     (SetArrowShown); a disabled arrow forgets its target.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class IAttacked;
class INearestTargetSearch;

class EnemyArrow : public engine::Component {
    BD_REFLECT_OBJECT(EnemyArrow)
public:
    static constexpr float DELAY_CHECK_TIME = 5.0f;  // game seconds between two searches

    engine::Ref<engine::Transform> arrowTransform;   // the arrow's object, with its renderer
    bool hasTarget = false;                          // a target is set
    INearestTargetSearch* unitPlayer = nullptr;      // the player's controller, taken at creation
    IAttacked* unitTarget = nullptr;                 // the target pointed at
    engine::Ref<engine::Transform> targetTransform;  // the target's transform
    float nextCheckTime = 0;                         // game time of the next search

    // Points at the target (none hides the arrow's renderer).
    void setTarget(IAttacked* target);
    // Turns the arrow's renderer and this component on or off.
    void SetArrowShown(bool shown);

    void OnCreated() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    void setRendererShown(bool shown);

    engine::Ref<engine::Component> m_SearchComponent;  // the controller as a component: alive or not
    engine::Ref<engine::Component> m_TargetComponent;  // the target as a component: alive or not
};
