#pragma once
// CutSceneEvent — the animation-event receiver on an animated object of a
// cut scene: plays clips on its player, shows or hides its weapon, and
// moves its programme to the next step. Loops "idle1h" from creation when
// its player has that clip.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine
class CutSceneProgramme;

class CutSceneEvent : public engine::Component {
    BD_REFLECT_OBJECT(CutSceneEvent)
public:
    engine::Ref<engine::Animation> unitAnimComponent;  // the player driven
    engine::Ref<engine::Transform> weapon;             // shown or hidden by ShowWeapon
    engine::Ref<engine::Transform> cameraPivot;        // authored; not read
    engine::Ref<CutSceneProgramme> cutSceneProgramme;  // moved on by stepProceed

    void Play(const std::string& animName);
    void ShowWeapon(bool weaponShowFlag);
    // The form a clip's event reaches (events carry ints, not bools): any
    // flag but 0 shows.
    void ShowWeaponByEvent(int weaponShowFlag) { ShowWeapon(weaponShowFlag != 0); }
    void stepProceed(int unused);

    void OnCreated() override;
};
