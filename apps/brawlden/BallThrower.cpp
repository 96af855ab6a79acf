/*
 * Throws balls through a chain of delayed calls: OnStarted schedules the first Throw, and each
 * Throw schedules the next until m_Count is reached. m_Thrown both numbers the balls and ends the
 * chain.
 */
#include "BallThrower.h"

#include <cstdio>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

BD_REGISTER_TYPE(BallThrower)

void BallThrower::Reflect(engine::TypeBuilder<BallThrower>& type) {
    // Throw has to be registered under this name, since Invoke is given the name and not the
    // method.
    type.Base<engine::Component>()
        .Field("m_Target", &BallThrower::m_Target)
        .Field("m_Count", &BallThrower::m_Count)
        .Field("m_Interval", &BallThrower::m_Interval)
        .Field("m_Speed", &BallThrower::m_Speed)
        .Field("m_Radius", &BallThrower::m_Radius)
        .Field("m_Thrown", &BallThrower::m_Thrown, engine::NonSerialized)
        .Method("Throw", &BallThrower::Throw);
}

void BallThrower::OnStarted() { Invoke("Throw", m_Interval); }

void BallThrower::Throw() {
    // Without a target the chain ends here, because only a throw that goes through schedules
    // another.
    if (!m_Target || m_Thrown >= m_Count) return;
    ++m_Thrown;
    engine::GameObject* ball = engine::GameObject::Create("Ball" + std::to_string(m_Thrown));
    ball->SetLayer(gameObject()->layer());
    ball->transform()->SetPosition(transform()->position());
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetMass(0.5f);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(m_Radius);
    // Aimed a little above the target's centre, so the arc meets it.
    engine::Vector3 to = m_Target->position() + engine::Vector3(0, 0.5f, 0) - transform()->position();
    // Normalizing first keeps the launch speed at m_Speed however far away the target is.
    body->SetVelocity(to.normalized() * m_Speed);
    char line[96];
    std::snprintf(line, sizeof line, "thrower: ball %d of %d thrown", m_Thrown, m_Count);
    engine::Log::Info(line);
    if (m_Thrown < m_Count) Invoke("Throw", m_Interval);
}
