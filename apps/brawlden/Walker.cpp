/*
 * Adds m_Velocity times the frame's deltaTime to the local position, so speed doesn't depend on
 * the frame rate.
 */
#include "Walker.h"

#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(Walker)

void Walker::Reflect(engine::TypeBuilder<Walker>& type) {
    type.Base<engine::Component>().Field("m_Velocity", &Walker::m_Velocity);
}

void Walker::OnFrame() {
    transform()->SetLocalPosition(transform()->localPosition() + m_Velocity * engine::Time::deltaTime());
}
