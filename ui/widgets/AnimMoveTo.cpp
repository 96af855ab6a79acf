/*
 * Moves an object to a target step by step, with the component's enabled flag as the flight state.
 * MoveTo enables it and sets the target and start time, OnFrame takes the steps, and Stop, called
 * on arrival, disables it and clears the particles gathered at creation.
 */
#include "ui/widgets/AnimMoveTo.h"

#include <algorithm>

#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(AnimMoveTo)

void AnimMoveTo::Reflect(engine::TypeBuilder<AnimMoveTo>& type) {
    type.Base<engine::Component>()
        .Field("m_ParticleEffect", &AnimMoveTo::m_ParticleEffect)
        .Field("m_Speed", &AnimMoveTo::m_Speed);
}

void AnimMoveTo::OnCreated() {
    m_Transform = engine::Ref<engine::Transform>(transform());
    if (engine::GameObject* fx = m_ParticleEffect.Get())
        for (engine::ParticleSystem* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            ps->m_PlayOnAwake = false;
            m_ParticleList.emplace_back(ps);
        }
}

void AnimMoveTo::OnStarted() {
    m_originPos = transform()->position();
    Stop();
}

void AnimMoveTo::Stop() {
    SetEnabled(false);
    transform()->SetLocalPosition(m_originPos);
    for (const engine::Ref<engine::ParticleSystem>& ref : m_ParticleList)
        if (engine::ParticleSystem* ps = ref.Get()) {
            ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
}

void AnimMoveTo::MoveTo(engine::Transform* target, float delayMoveTime) {
    SetEnabled(true);
    m_StartMoveTime = engine::Time::time() + delayMoveTime;
    transform()->SetLocalPosition(m_originPos);
    m_TargetTransform = engine::Ref<engine::Transform>(target);
    for (const engine::Ref<engine::ParticleSystem>& ref : m_ParticleList)
        if (engine::ParticleSystem* ps = ref.Get()) ps->Play();
}

void AnimMoveTo::OnFrame() {
    engine::Transform* target = m_TargetTransform.Get();
    // Without a target the object waits in place, still enabled, until MoveTo or Stop is called.
    if (!target || engine::Time::time() < m_StartMoveTime) return;
    const engine::Vector3 here = transform()->position();
    const engine::Vector3 goal(target->position().x, target->position().y, here.z);
    // Each step covers a share of what is left: at speed 5 a 0.02 s frame gives 0.1. The steps
    // shrink near the goal, so the 0.05 limit ends the flight; the cap at 1 keeps a long frame
    // from overshooting.
    if (engine::Vector3::Distance(here, goal) >= 0.05f)
        transform()->SetPosition(
            engine::Vector3::Slerp(here, goal, std::min(1.0f, engine::Time::deltaTime() * m_Speed)));
    else
        Stop();
}
