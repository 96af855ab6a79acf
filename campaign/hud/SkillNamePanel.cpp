/*
 * Shows a banner with the controlled unit's portrait and the skill's name, freezing the game while
 * it plays. The panel follows the battle driver's control unit and keeps its skill listener on one
 * unit at a time. A used skill starts the SkillEffect routine, which stops time; onAnimEnd hides
 * the panel and lets time run again. The freeze thus spans two methods, and the second has to be
 * called for the game to go on.
 */
#include "campaign/hud/SkillNamePanel.h"

#include "campaign/battle/BattleCameraController.h"
#include "campaign/driver/BattleLogicController.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/time/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/TextResLang.h"
#include "fx/battle/BattleAudioController.h"
#include "fx/battle/UVScrollerRawImage.h"
#include "profile/defs/CharInfo.h"

BD_REGISTER_TYPE(SkillNamePanel)

void SkillNamePanel::Reflect(engine::TypeBuilder<SkillNamePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_SkillFace", &SkillNamePanel::m_SkillFace)
        .Field("m_SkillName", &SkillNamePanel::m_SkillName)
        .Field("m_ScrollerRawImage", &SkillNamePanel::m_ScrollerRawImage)
        .Field("m_SkillSound", &SkillNamePanel::m_SkillSound)
        .Method("onAnimEnd", &SkillNamePanel::onAnimEnd);
}

namespace {
// Gives null both for no unit and for stats of another kind, so callers need a single check.
CharAttribCPN* CharStats(Unit* unit) { return unit ? dynamic_cast<CharAttribCPN*>(unit->stats()) : nullptr; }
}  // namespace

void SkillNamePanel::OnCreated() {
    m_Animator = gameObject()->GetComponent<engine::Animator>();
    // The lower-left corner sits on its anchors; the upper-right one stays.
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) {
        const engine::Vector2 pivot = rt->pivot();
        const engine::Vector2 size = rt->sizeDelta();
        const engine::Vector2 at = rt->anchoredPosition();
        // This is the lower-left corner relative to the anchors. With size (200, 100), pivot (0.5,
        // 0.5) and position (110, 60) it is (10, 10). The size grows to (210, 110) and the
        // position moves to (105, 55), which puts that corner at (0, 0) and leaves the upper-right
        // one at (210, 110).
        const engine::Vector2 offsetMin(at.x - size.x * pivot.x, at.y - size.y * pivot.y);
        rt->SetSizeDelta(engine::Vector2(size.x + offsetMin.x, size.y + offsetMin.y));
        rt->SetAnchoredPosition(
            engine::Vector2(at.x - offsetMin.x * (1 - pivot.x), at.y - offsetMin.y * (1 - pivot.y)));
    }
}

void SkillNamePanel::OnStarted() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    // OnDestroyed removes this listener with the same object and method pair, so the two have to
    // change together.
    if (driver) driver->controlUnitChangedEvent.Add({this, &SkillNamePanel::OnControlUnitChanged});
    m_BattleCamera = BattleCameraController::findInstance();
    m_AudioControl = BattleAudioController::findInstance();
    // A panel that starts after the first switch follows the unit at once.
    if (driver) OnControlUnitChanged(nullptr, driver->m_ControlUnit.Get());
}

void SkillNamePanel::OnDestroyed() {
    // Both listeners point at this panel, so they are taken off the unit and the driver before the
    // references are cleared.
    Unhook();
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->controlUnitChangedEvent.Remove({this, &SkillNamePanel::OnControlUnitChanged});
    m_BattleLogic = nullptr;
    m_BattleCamera = nullptr;
    m_AudioControl = nullptr;
}

// Can be called with nothing hooked: a missing unit gives null stats and only the reference is
// reset.
void SkillNamePanel::Unhook() {
    if (CharAttribCPN* stats = CharStats(m_HookedUnit.Get()))
        stats->skillUsedEvent.Remove({this, &SkillNamePanel::OnPlayerSkillUsed});
    m_HookedUnit = nullptr;
}

void SkillNamePanel::OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
    // Switching to no unit keeps the present hook and portrait. Passing over an unchanged unit
    // avoids a needless rehook.
    if (oldUnit == nextUnit || !nextUnit) return;
    // The old listener goes before the new one is added; otherwise skills of a unit no longer
    // controlled would still raise the banner.
    Unhook();
    if (CharAttribCPN* stats = CharStats(nextUnit)) {
        stats->skillUsedEvent.Add({this, &SkillNamePanel::OnPlayerSkillUsed});
        // Recorded only when a listener was really added, so m_HookedUnit names the unit Unhook
        // has to clean up.
        m_HookedUnit = nextUnit;
    }
    CharInfo* info = nextUnit->stats() ? nextUnit->stats()->getCharInfo() : nullptr;
    if (engine::RawImage* face = m_SkillFace.Get(); face && info) face->SetTexture(info->cardGraphic());
}

void SkillNamePanel::OnPlayerSkillUsed(SkillInfo* targetSkill, float realCoolDown) {
    (void)realCoolDown;
    // Skills aimed at the user and skills without a name id get no banner, and so no freeze
    // either.
    if (!targetSkill || targetSkill->targetMask == SkillTargetEnum::SELF || targetSkill->skillNameId == 0) return;
    if (engine::UIText* name = m_SkillName.Get())
        name->SetText(TextResLang::get(TextResGroupEnum::Skill, targetSkill->skillNameId));
    // onAnimEnd leaves the object inactive, so it is switched on again before the routine starts.
    gameObject()->SetActive(true);
    // A second skill during the banner restarts the sequence; a routine still waiting is dropped
    // before it reaches its freeze.
    StopAllRoutines();
    StartRoutine(SkillEffect());
}

engine::Routine SkillNamePanel::SkillEffect() {
    if (BattleCameraController* camera = m_BattleCamera.Get()) camera->CameraZoomIn();
    if (BattleAudioController* audio = m_AudioControl.Get()) audio->PlaySFX(m_SkillSound.Get());
    // The wait stands before the freeze so that the zoom and the sound begin while the game still
    // runs.
    co_yield engine::WaitForSeconds{FREEZE_DELAY};
    // The routine ends without restoring the time scale; it stays 0 until onAnimEnd.
    engine::Time::SetTimeScale(0);
    if (engine::Animator* animator = m_Animator.Get()) animator->Play("skillNameH");
    if (UVScrollerRawImage* scroller = m_ScrollerRawImage.Get()) {
        scroller->Reset();
        scroller->Play();
    }
}

// Hides the panel first, so the banner goes away even when a pause keeps time stopped. Without a
// driver there is no pause to respect and time runs again.
void SkillNamePanel::onAnimEnd() {
    gameObject()->SetActive(false);
    // A pause taken during the banner keeps the game stopped; resuming runs it.
    BattleLogicController* driver = m_BattleLogic.Get();
    if (driver && driver->m_GameState == BattleLogicController::BattleState::PAUSED) return;
    engine::Time::SetTimeScale(1);
}
