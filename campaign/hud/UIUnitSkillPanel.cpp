/*
 * Binds the HUD's skill buttons to the unit the battle driver has under control. Every binding
 * goes through OnControlUnitChanged, called by the driver's event or by OnEnabled, which drops the
 * old unit with Unhook, then fills the buttons and subscribes with Hook. From then on the unit's
 * events drive the display: HP/MP changes update the buttons and the power bar, a used skill
 * starts its cool-down, and the super skill also starts the countdown routine. m_HookedUnit and
 * m_CharInfo are set by Hook and cleared by Unhook. Nothing is bound until OnStarted has found a
 * driver.
 */
#include "campaign/hud/UIUnitSkillPanel.h"

#include <algorithm>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/SkillButton.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UIUnitSkillPanel)

void UIUnitSkillPanel::Reflect(engine::TypeBuilder<UIUnitSkillPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_SkillButton", &UIUnitSkillPanel::m_SkillButton)
        .Field("m_TransformButton", &UIUnitSkillPanel::m_TransformButton)
        .Field("m_TransformSpecialButton", &UIUnitSkillPanel::m_TransformSpecialButton)
        .Field("m_TSBarGroup", &UIUnitSkillPanel::m_TSBarGroup)
        .Field("m_TSPowerBar", &UIUnitSkillPanel::m_TSPowerBar)
        .Field("m_TSLabel", &UIUnitSkillPanel::m_TSLabel)
        .Field("m_TSMaxLabel", &UIUnitSkillPanel::m_TSMaxLabel)
        .Field("m_NormalBtnGroup", &UIUnitSkillPanel::m_NormalBtnGroup)
        .Field("m_TSCountDownGroup", &UIUnitSkillPanel::m_TSCountDownGroup)
        .Field("m_TSCountDownText", &UIUnitSkillPanel::m_TSCountDownText);
}

namespace {
// An empty widget reference is skipped, so callers pass optional widgets without checking them.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// Null for a missing unit, for one without stats and for one whose stats are of another type;
// callers then leave out the skill, HP/MP and super transform parts.
CharAttribCPN* CharStats(Unit* unit) { return unit ? dynamic_cast<CharAttribCPN*>(unit->stats()) : nullptr; }
}  // namespace

bool UIUnitSkillPanel::IsOwned(const SkillInfo& skill) {
    if (skill.NeedUnlockCharList.empty()) return true;
    Inventory* inv = Inventory::mainInstance();
    // Without a profile, a skill that names characters counts as not owned.
    if (!inv) return false;
    return std::all_of(skill.NeedUnlockCharList.begin(), skill.NeedUnlockCharList.end(),
                       [&](int32_t id) { return inv->getCharAttrib(id) != nullptr; });
}

void UIUnitSkillPanel::OnStarted() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    if (!driver) return;
    driver->controlUnitChangedEvent.Add({this, &UIUnitSkillPanel::OnControlUnitChanged});
    // A panel that starts after the first switch shows the unit at once.
    OnEnabled();
}

// Passing no old unit gets past the same-unit check, so each enabling rebinds even an unchanged
// unit and rereads its levels and cool-downs. Until OnStarted has stored the driver this does
// nothing.
void UIUnitSkillPanel::OnEnabled() {
    if (BattleLogicController* driver = m_BattleLogic.Get()) OnControlUnitChanged(nullptr, driver->m_ControlUnit.Get());
}

void UIUnitSkillPanel::OnDestroyed() {
    Unhook();
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->controlUnitChangedEvent.Remove({this, &UIUnitSkillPanel::OnControlUnitChanged});
    m_BattleLogic = nullptr;
}

// Both members are cleared even when the unit is already gone; the events are left only if it
// still exists.
void UIUnitSkillPanel::Unhook() {
    Unit* unit = m_HookedUnit.Get();
    m_HookedUnit = nullptr;
    m_CharInfo = nullptr;
    if (!unit) return;
    if (CharAttribCPN* stats = CharStats(unit)) {
        stats->skillUsedEvent.Remove({this, &UIUnitSkillPanel::OnPlayerSkillUsed});
        stats->hpMpChangedEvent.Remove({this, &UIUnitSkillPanel::OnUnitHPMPChanged});
    }
    unit->transformEvent.Remove({this, &UIUnitSkillPanel::OnUnitTransform});
}

void UIUnitSkillPanel::OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
    // A change to no unit keeps the last unit bound and on display.
    if (oldUnit == nextUnit || !nextUnit) return;
    Unhook();
    Hook(nextUnit);
}

// Expects Unhook to have run first, since it adds its handlers without looking for earlier ones.
void UIUnitSkillPanel::Hook(Unit* unit) {
    UnitAttribCPN* stats = unit->stats();
    m_CharInfo = stats ? stats->getCharInfo() : nullptr;
    // A named local, so the reference below has a live empty list to bind to when there is no
    // character; the buttons are then hidden.
    const std::vector<engine::Ref<SkillInfo>> none;
    const std::vector<engine::Ref<SkillInfo>>& skills = m_CharInfo ? m_CharInfo->skillAttacks : none;
    for (size_t i = 0; i < m_SkillButton.size(); ++i) {
        SkillButton* button = m_SkillButton[i].Get();
        if (!button) continue;
        SkillInfo* skill = i < skills.size() ? skills[i].Get() : nullptr;
        if (!skill) {
            Show(button, false);
            continue;
        }
        const int slot = static_cast<int>(i);
        const int level = stats ? stats->getSkilllevel(slot, skill) : 0;
        Show(button, IsOwned(*skill));
        button->SetSkillInfo(skill, level);
        if (level < 1) {
            button->StartCoolDown(0);
        } else if (level > skill->MaxSkilllevel()) {
            engine::Log::Error("UIUnitSkillPanel: skill " + skill->gameObject()->GetName() + " at level " +
                               std::to_string(level) + " has only " + std::to_string(skill->MaxSkilllevel()) +
                               " level records; its cool-down is cleared");
            button->StartCoolDown(0);
        } else {
            // Reaching this branch means level is at least 1, so stats is not null: missing stats
            // give level 0. Levels count from 1 and records from 0, so level 3 reads
            // levelInfoArray[2].
            button->SetCoolDown(stats->getRemainUseSkillTime(slot, skill),
                                skill->levelInfoArray[static_cast<size_t>(level - 1)].skillCoolDown);
        }
    }
    // Cleared first, so the previous unit's super skill does not stay on the button when this unit
    // has none.
    if (SkillButton* special = m_TransformSpecialButton.Get()) special->SetSkillInfo(nullptr, 0);
    if (CharAttribCPN* charStats = CharStats(unit)) {
        charStats->skillUsedEvent.Add({this, &UIUnitSkillPanel::OnPlayerSkillUsed});
        charStats->hpMpChangedEvent.Add({this, &UIUnitSkillPanel::OnUnitHPMPChanged});
        const int superLevel = charStats->charAttrib ? charStats->charAttrib->superTransformLevel : 0;
        if (SkillButton* special = m_TransformSpecialButton.Get(); special && superLevel > 0 && m_CharInfo)
            special->SetSkillInfo(m_CharInfo->alternateTransformSkill.Get(), superLevel);
    }
    m_HookedUnit = unit;
    // Needed for a unit without stats, for which OnUnitHPMPChanged returns before it sets this
    // button.
    ShowTransformButton();
    unit->transformEvent.Add({this, &UIUnitSkillPanel::OnUnitTransform});
    // The events report later changes, so both handlers run once by hand to show the present
    // state. The HP/MP one must follow the super skill's setup above, because it tests that skill
    // to choose between the two transform buttons.
    OnUnitTransform(unit->getTransformState());
    OnUnitHPMPChanged(unit);
    if (BattleLogicController* driver = m_BattleLogic.Get()) Show(m_TSBarGroup.Get(), driver->m_HaveSuperTransform);
    // A stopped countdown never reaches its own closing lines that swap the groups back, so they
    // are swapped back here.
    StopAllRoutines();
    Show(m_NormalBtnGroup.Get(), true);
    Show(m_TSCountDownGroup.Get(), false);
}

void UIUnitSkillPanel::ShowTransformButton() {
    Show(m_TransformButton.Get(), !m_CharInfo || !m_CharInfo->noTransformState);
}

void UIUnitSkillPanel::OnUnitTransform(bool transformState) {
    if (SkillButton* button = m_TransformButton.Get()) button->SetInteractable(!transformState);
}

void UIUnitSkillPanel::OnUnitHPMPChanged(Unit* targetUnit) {
    engine::StepProfile::Scope scope(engine::StepProfile::Hud);
    UnitAttribCPN* stats = targetUnit ? targetUnit->stats() : nullptr;
    if (!stats) return;
    for (const engine::Ref<SkillButton>& ref : m_SkillButton)
        if (SkillButton* button = ref.Get(); button && button->skillInfo()) button->SetNextMP(stats->CurMp());
    // The cast keeps the fraction: 50 points fill half the bar, and 120 are cut to a full one.
    const float power = std::clamp(static_cast<float>(stats->CurDashPt()) / DASH_POINT_MAX, 0.0f, 1.0f);
    if (engine::Image* bar = m_TSPowerBar.Get()) bar->SetFillAmount(power);
    SkillButton* special = m_TransformSpecialButton.Get();
    if (power >= 1) {
        Show(m_TSMaxLabel.Get(), true);
        Show(m_TSLabel.Get(), false);
        // A full bar without a super skill shows the max label but falls through to the ordinary
        // transform button.
        if (special && special->skillInfo()) {
            Show(special, true);
            Show(m_TransformButton.Get(), false);
            return;
        }
    } else {
        Show(m_TSMaxLabel.Get(), false);
        Show(m_TSLabel.Get(), true);
    }
    Show(special, false);
    ShowTransformButton();
}

void UIUnitSkillPanel::OnPlayerSkillUsed(SkillInfo* targetSkill, float realCoolDown) {
    for (const engine::Ref<SkillButton>& ref : m_SkillButton)
        if (SkillButton* button = ref.Get(); button && button->skillInfo() == targetSkill)
            button->StartCoolDown(realCoolDown);
    SkillButton* special = m_TransformSpecialButton.Get();
    // The null test matters because the special button holds no skill for a unit without one, and
    // null would equal null.
    if (targetSkill && special && special->skillInfo() == targetSkill)
        StartRoutine(SuperTransformCountDown(SUPER_TRANSFORM_COUNTDOWN));
}

// Shows the starting number at once and holds it until the unit is in its super transformation,
// then counts down. With no driver or unit the hold ends and the count runs anyway.
engine::Routine UIUnitSkillPanel::SuperTransformCountDown(float seconds) {
    auto showSeconds = [this](float c) {
        if (engine::UIText* text = m_TSCountDownText.Get()) text->SetText(std::to_string(static_cast<int>(c)));
    };
    Show(m_NormalBtnGroup.Get(), false);
    Show(m_TSCountDownGroup.Get(), true);
    showSeconds(seconds);
    for (;;) {
        BattleLogicController* driver = m_BattleLogic.Get();
        Unit* unit = driver ? driver->m_ControlUnit.Get() : nullptr;
        if (!unit || unit->IsSuperTransformProgress()) break;
        co_yield nullptr;
    }
    while (seconds > 0) {
        {
            // The inner block closes this timing scope before the yield; a coroutine's local would
            // otherwise stay open while the routine is suspended.
            engine::StepProfile::Scope scope(engine::StepProfile::Hud);
            // The cast drops the fraction: 5.0 shows 5, 4.98 already shows 4, and the last second
            // shows 0.
            showSeconds(seconds);
            seconds -= engine::Time::deltaTime();
        }
        co_yield nullptr;
    }
    Show(m_NormalBtnGroup.Get(), true);
    Show(m_TSCountDownGroup.Get(), false);
}
