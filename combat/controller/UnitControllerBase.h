#pragma once
// UnitControllerBase — the component that decides what a campaign unit does
// next. Exactly one sits beside each Unit: the player's controller or the
// computer's. The unit calls onStart from its own start and, while the
// controller is enabled, onUpdate once per physics step between the stats
// update and the action update; the unit's target notices, camera events
// and incoming-line warnings are forwarded here. The base holds what every
// controller shares: the unit, the step skill, the prison-trap release
// callback and the nearest-target searches.

#include "engine/core/reflect/Reflection.h"
#include <functional>

#include "combat/data/IAttacked.h"
#include "combat/data/SkillInfo.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

class Unit;

class UnitControllerBase : public engine::Component {
    BD_REFLECT_OBJECT(UnitControllerBase)
public:
    static constexpr float NEAR_DISTANCE = 32;   // sphere-query threshold and radius cap of the searches
    static constexpr float FAR_DISTANCE = 64;    // the player's widest target search
    static constexpr float DASH_STEP_DIST = 5;   // step-dash distance

    using ValidTargetDelegate = std::function<bool(IAttacked*)>;
    using ValidTargetUnitDelegate = std::function<bool(Unit*)>;

    engine::Ref<SkillInfo> stepSkillInfo;  // skill of this unit's DASH_STEP actions (authored)
    engine::Ref<Unit> unitComponent;       // the unit on the same object
    engine::Event<> tryUnfreezeTrap;       // a prison trap's release handler, raised by the attack button

    void OnCreated() override;
    virtual void onStart() = 0;
    virtual void onUpdate() = 0;
    virtual void setTarget(IAttacked* newTarget) { (void)newTarget; }
    virtual IAttacked* getTarget() const { return nullptr; }
    virtual void replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) { (void)oldTarget, (void)newTarget; }
    virtual void onTargetLost(IAttacked* lostTarget) { (void)lostTarget; }
    virtual void setFollowUnit(Unit* followUnit) { (void)followUnit; }
    virtual void warnDamageLine(IAttacker* sourceUnit, const engine::Vector3& startPos, const engine::Vector3& lineDir,
                                float lineDist, bool isNearest) {
        (void)sourceUnit, (void)startPos, (void)lineDir, (void)lineDist, (void)isNearest;
    }
    virtual void cameraVibrate() {}
    virtual void cameraZoomIn() {}
    virtual void cameraZoomOut() {}
    virtual void cameraZoomLevel(float zoomLevel) { (void)zoomLevel; }
    virtual void cameraZoomReturn() {}
    virtual void cameraZoomCurveOn(const engine::AnimationCurve& cameraZoomLevel, float startTime) {
        (void)cameraZoomLevel, (void)startTime;
    }
    virtual void cameraZoomCurveOff() {}

    // The nearest living attack target the test accepts, preferring units.
    IAttacked* searchNearestTarget(float maxDist, const ValidTargetDelegate& validTargetFunc);
    // The nearest living unit the test accepts.
    Unit* searchNearestTargetUnit(float maxDist, const ValidTargetUnitDelegate& validTargetFunc);
    bool defaultValidTarget(IAttacked* candTarget);
    bool defaultValidTarget(Unit* candTarget);
};
