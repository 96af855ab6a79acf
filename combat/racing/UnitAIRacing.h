#pragma once
// UnitAIRacing — the controller of a computer-run racing unit. It decides
// nothing; it only logs the contacts the physics world reports, so a racing
// set-up can see what its runners touch.

#include "engine/core/reflect/Reflection.h"

#include "combat/controller/UnitControllerBase.h"
#include "engine/core/events/IContactEnteredHandler.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/events/IZoneLeftHandler.h"

class UnitAIRacing : public UnitControllerBase,
                     public engine::IContactEnteredHandler,
                     public engine::IZoneEnteredHandler,
                     public engine::IZoneLeftHandler {
    BD_REFLECT_OBJECT(UnitAIRacing)
public:
    void onStart() override {}
    void onUpdate() override {}
    void OnDestroyed() override {}
    void OnContactEntered(const engine::Collision& collision) override;
    void OnZoneEntered(engine::Collider& other) override;
    void OnZoneLeft(engine::Collider& other) override;
};
