#pragma once
// ContactCounter — a sample of the physics arena: counts the contacts its
// object's colliders begin (the thrower's wall, the floor) and logs each
// new one the first time that body touches it.

#include "engine/core/events/IContactEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ContactCounter : public engine::Component, public engine::IContactEnteredHandler {
    BD_REFLECT_OBJECT(ContactCounter)
public:
    bool m_LogEach = true;  // log every contact as it begins
    int m_Contacts = 0;     // contacts begun

    void OnContactEntered(const engine::Collision& collision) override;
};
