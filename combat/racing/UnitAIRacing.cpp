/*
 * Registers the racing controller as a kind of UnitControllerBase and writes one log line when a
 * contact begins or a zone is entered or left, whatever the other body is.
 */
#include "combat/racing/UnitAIRacing.h"

#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(UnitAIRacing)

void UnitAIRacing::Reflect(engine::TypeBuilder<UnitAIRacing>& type) {
    type.Base<UnitControllerBase>();
}

void UnitAIRacing::OnContactEntered(const engine::Collision& collision) {
    (void)collision;
    engine::Log::Info("UnitAIRacing.OnContactEntered");
}

void UnitAIRacing::OnZoneEntered(engine::Collider& other) {
    (void)other;
    engine::Log::Info("UnitAIRacing.OnZoneEntered");
}

void UnitAIRacing::OnZoneLeft(engine::Collider& other) {
    (void)other;
    engine::Log::Info("UnitAIRacing.OnZoneLeft");
}
