/*
 * Keeps the arrow aimed at a target supplied by the search component on the same object. OnFrame
 * first drops a lost or dead target and then, when the delay has run out, searches again;
 * OnLateFrame turns the arrow. Target changes go through setTarget, which keeps the pointer, its
 * liveness refs and the renderer in step, while OnDisabled clears the target fields directly.
 */
#include "campaign/battle/EnemyArrow.h"

#include "campaign/battle/INearestTargetSearch.h"
#include "combat/data/IAttacked.h"
#include "combat/data/IUnitAttribCPN.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/Renderer.h"

BD_REGISTER_TYPE(EnemyArrow)

void EnemyArrow::Reflect(engine::TypeBuilder<EnemyArrow>& type) {
    type.Base<engine::Component>().Field("arrowTransform", &EnemyArrow::arrowTransform);
}

void EnemyArrow::OnCreated() {
    unitPlayer = gameObject()->GetComponent<INearestTargetSearch>();
    // The interface pointer cannot tell whether its object still lives, so the same object is also
    // held as a component ref, which OnFrame tests before calling the search.
    m_SearchComponent = dynamic_cast<engine::Component*>(unitPlayer);
    setRendererShown(false);
}

void EnemyArrow::setRendererShown(bool shown) {
    if (engine::Transform* t = arrowTransform.Get())
        if (auto* r = t->gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(shown);
}

void EnemyArrow::setTarget(IAttacked* target) {
    unitTarget = target;
    hasTarget = target != nullptr;
    m_TargetComponent = dynamic_cast<engine::Component*>(target);
    targetTransform = target ? target->transform() : nullptr;
    setRendererShown(hasTarget);
}

void EnemyArrow::OnFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    if (hasTarget) {
        // The component ref goes false as soon as the target is destroyed, so
        // the raw pointer is read only while it is alive.
        const bool gone = !m_TargetComponent || !targetTransform;
        IUnitAttribCPN* stats = gone ? nullptr : unitTarget->UnitAttribComponent();
        // The order matters: stats is read only for a living target, and a target without stats is
        // kept until its object goes.
        if (gone || (stats && stats->IsDead())) setTarget(nullptr);
    }
    const float now = engine::Time::time();
    if (now < nextCheckTime) return;
    // Moved on before the search, so one that finds nothing also waits the full delay. A search at
    // 12.0 seconds allows the next at 17.0.
    nextCheckTime = now + DELAY_CHECK_TIME;
    if (!m_SearchComponent) return;
    if (IAttacked* found = unitPlayer->searchNearestTarget()) setTarget(found);
}

void EnemyArrow::OnLateFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    if (!hasTarget) return;
    engine::Transform* arrow = arrowTransform.Get();
    engine::Transform* target = targetTransform.Get();
    if (arrow && target) arrow->LookAt(target->position());
}

void EnemyArrow::OnDisabled() {
    unitTarget = nullptr;
    hasTarget = false;
    targetTransform = nullptr;
    m_TargetComponent = nullptr;
}

void EnemyArrow::SetArrowShown(bool shown) {
    setRendererShown(shown);
    SetEnabled(shown);
}
