#pragma once
// SkillNamePanel — the banner that shows the controlled character's card
// picture and a skill's name while the game stands still.
//
// When the controlled unit uses a named skill that is not aimed only at
// itself: the camera zooms in, the skill sound plays, and 0.02 s of game
// time later the game freezes (time scale 0) while the panel's animator
// (unscaled) plays "skillNameH" and the picture behind the name scrolls
// (real time). The animation's end event calls onAnimEnd, which hides the
// panel and lets the game run again, except while the driver is PAUSED (a
// pause taken during the banner): then the scale stays 0 and resuming sets
// it. A new banner stops the previous one and starts over. The camera and
// the audio player are optional; without them their calls are skipped.
// It leaves the driver's and the unit's events at its destruction.

#include "engine/audio/AudioClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class Animator;
class RawImage;
class UIText;
}  // namespace engine

class BattleAudioController;
class BattleCameraController;
class BattleLogicController;
class SkillInfo;
class Unit;
class UVScrollerRawImage;

class SkillNamePanel : public engine::Component {
    BD_REFLECT_OBJECT(SkillNamePanel)
public:
    static constexpr float FREEZE_DELAY = 0.02f;  // game seconds from the skill to the freeze

    engine::Ref<engine::RawImage> m_SkillFace;             // the character's card picture
    engine::Ref<engine::UIText> m_SkillName;               // the skill's name
    engine::Ref<UVScrollerRawImage> m_ScrollerRawImage;    // scrolls behind the name
    engine::Ref<engine::AudioClip> m_SkillSound;           // played with the banner
    engine::Ref<engine::Animator> m_Animator;              // the panel's own animator
    engine::Ref<BattleLogicController> m_BattleLogic;      // the driver
    engine::Ref<BattleCameraController> m_BattleCamera;    // the battle camera, or none
    engine::Ref<BattleAudioController> m_AudioControl;     // the battle audio player, or none

    void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit);
    void OnPlayerSkillUsed(SkillInfo* targetSkill, float realCoolDown);
    // Called by the event at the end of the banner's animation.
    void onAnimEnd();

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Routine SkillEffect();
    void Unhook();

    engine::Ref<Unit> m_HookedUnit;  // the unit whose skill use it follows
};
