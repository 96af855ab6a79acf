#include "fx/unit/UnitFootDust.h"

#include "engine/core/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

BD_REGISTER_TYPE(UnitFootDust)

void UnitFootDust::Reflect(engine::TypeBuilder<UnitFootDust>& type) {
    type.Base<engine::Component>().Field("currentDust", &UnitFootDust::currentDust);
}

void UnitFootDust::SetIsWalking(bool value) {
    isWalking = value;
    if (engine::Transform* dust = currentDust.Get()) {
        for (engine::ParticleSystem* ps : dust->gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
            if (value) {
                if (!ps->isPlaying()) ps->Play(false);
            } else {
                ps->Stop(false);
            }
        }
    }
    SetEnabled(value);
}

void UnitFootDust::SetCurrentDust(engine::Transform* dust) {
    if (currentDust.Get() == dust) return;
    const bool walking = isWalking;
    if (walking) SetIsWalking(false);
    currentDust = dust;
    if (walking) SetIsWalking(true);
}
