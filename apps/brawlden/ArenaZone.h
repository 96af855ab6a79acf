#pragma once
// ArenaZone — a sample zone of the physics arena: logs who enters and leaves
// it ("zone Gate: Walker entered") and counts the visits for the report.

#include <string>

#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/events/IZoneLeftHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ArenaZone : public engine::Component, public engine::IZoneEnteredHandler, public engine::IZoneLeftHandler {
    BD_REFLECT_OBJECT(ArenaZone)
public:
    int m_Entries = 0;  // enter notices heard

    void OnZoneEntered(engine::Collider& other) override;
    void OnZoneLeft(engine::Collider& other) override;
};
