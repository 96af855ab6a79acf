/*
 * Counts the contacts reported to its object and, when asked, logs both bodies' names.
 */
#include "ContactCounter.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collision.h"

BD_REGISTER_TYPE(ContactCounter)

void ContactCounter::Reflect(engine::TypeBuilder<ContactCounter>& type) {
    // The log switch can be set in scene data; the count is left out of it.
    type.Base<engine::Component>()
        .Field("m_LogEach", &ContactCounter::m_LogEach)
        .Field("m_Contacts", &ContactCounter::m_Contacts, engine::NonSerialized);
}

void ContactCounter::OnContactEntered(const engine::Collision& collision) {
    // Counted even with logging off.
    ++m_Contacts;
    if (m_LogEach) engine::Log::Info("contact: " + collision.gameObject()->GetName() + " hit " + gameObject()->GetName());
}
