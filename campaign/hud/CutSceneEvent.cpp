/*
 * Lets animation clips control a cut scene through methods registered by name. Each call is passed
 * on to a referenced object: the animation player, the weapon's object or the programme. An unset
 * reference makes the call do nothing, so an object can use just the parts it needs.
 */
#include "campaign/hud/CutSceneEvent.h"

#include "campaign/hud/CutSceneProgramme.h"
#include "engine/anim/Animation.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(CutSceneEvent)

void CutSceneEvent::Reflect(engine::TypeBuilder<CutSceneEvent>& type) {
    type.Base<engine::Component>()
        .Field("unitAnimComponent", &CutSceneEvent::unitAnimComponent)
        .Field("weapon", &CutSceneEvent::weapon)
        .Field("cameraPivot", &CutSceneEvent::cameraPivot)
        .Field("cutSceneProgramme", &CutSceneEvent::cutSceneProgramme)
        .Method("Play", &CutSceneEvent::Play)
        .Method("ShowWeapon", &CutSceneEvent::ShowWeapon)
        .Method("ShowWeapon", &CutSceneEvent::ShowWeaponByEvent)
        .Method("stepProceed", &CutSceneEvent::stepProceed);
}

void CutSceneEvent::OnCreated() {
    engine::Animation* player = unitAnimComponent.Get();
    // The state is looked up first, so a missing player or a player without this clip is left
    // alone. Looping is set before playback begins.
    if (engine::AnimationState* idle = player ? player->GetState("idle1h") : nullptr) {
        idle->SetWrapMode(engine::WrapMode::Loop);
        player->Play("idle1h");
    }
}

void CutSceneEvent::Play(const std::string& animName) {
    if (unitAnimComponent) unitAnimComponent->Play(animName);
}

void CutSceneEvent::ShowWeapon(bool weaponShowFlag) {
    if (weapon) weapon->gameObject()->SetActive(weaponShowFlag);
}

void CutSceneEvent::stepProceed(int unused) {
    (void)unused;
    // The event's number is ignored: each event advances exactly one step, so two events advance
    // two.
    if (cutSceneProgramme) cutSceneProgramme->startNextStep();
}
