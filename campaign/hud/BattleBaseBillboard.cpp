/*
 * Drives a floating HP panel from HP notices and per-frame timers. InitProcess waits for the
 * target, binds it and records the starting HP. From then on a notice resets the display timer and
 * sets m_IsHPMPChanged, and the next OnFrame lets TakeHpChange update the bar and chain total
 * before RunTimers hides what has expired. The object switches itself off when isShowAnyUI finds
 * nothing to show, so the notice must be able to switch it on again.
 */
#include "campaign/hud/BattleBaseBillboard.h"

#include <algorithm>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "progression/widgets/UICharElementType.h"

BD_REGISTER_TYPE(BattleBaseBillboard)

void BattleBaseBillboard::Reflect(engine::TypeBuilder<BattleBaseBillboard>& type) {
    type.Base<engine::Component>()
        .Field("m_UnitName", &BattleBaseBillboard::m_UnitName)
        .Field("m_UnitHPBar", &BattleBaseBillboard::m_UnitHPBar)
        .Field("m_UnitHPBarRoot", &BattleBaseBillboard::m_UnitHPBarRoot)
        .Field("m_BossAccDamageText", &BattleBaseBillboard::m_BossAccDamageText)
        .Field("m_UnitElementTypeIcon", &BattleBaseBillboard::m_UnitElementTypeIcon)
        .Field("m_ChainDamageAppearDuration", &BattleBaseBillboard::m_ChainDamageAppearDuration)
        .Field("m_HPBarAppearDuration", &BattleBaseBillboard::m_HPBarAppearDuration)
        .Field("m_HPBarAppearAlways", &BattleBaseBillboard::m_HPBarAppearAlways)
        .Method("OnUnitHPMPChanged", &BattleBaseBillboard::OnUnitHPMPChanged);
}

namespace {

// Looks at the part's own switch, not its parents', so the answer still holds while the
// billboard's object is off.
bool ActiveSelf(engine::Component* part) { return part && part->gameObject()->activeSelf(); }

}  // namespace

void BattleBaseBillboard::ShowPart(engine::Component* part, bool on) {
    if (part) part->gameObject()->SetActive(on);
}

StageType BattleBaseBillboard::BattleStageType() {
    Inventory* inv = Inventory::mainInstance();
    return inv ? inv->battleStageType() : StageType::Normal;
}

void BattleBaseBillboard::FaceMainCamera(engine::Transform& t) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // Looking at its own position plus the camera's forward is looking
    // along that forward. Every billboard of a frame takes the same
    // rotation, so the look rotation is made once per camera rotation.
    struct Look {
        engine::Quaternion camera, look;
        bool made = false;
    };
    static Look last;  // main thread only; a pure function of its key
    const engine::Quaternion r = cam->transform()->rotation();
    if (!last.made || !r.Equals(last.camera)) {
        last.camera = r;
        last.look = engine::Quaternion::LookRotation(r * engine::Vector3::forward, r * engine::Vector3::up);
        last.made = true;
    }
    t.SetRotation(last.look);
}

// A root set in the template is kept. Otherwise the bar's parent is taken, so that whatever
// surrounds the bar hides with it, or the bar itself when it has no parent.
void BattleBaseBillboard::findUnitHPBarRoot() {
    if (m_UnitHPBarRoot) return;
    engine::Image* bar = m_UnitHPBar.Get();
    if (!bar) return;
    engine::Transform* parent = bar->transform()->parent();
    m_UnitHPBarRoot = parent ? parent : bar->transform();
}

// A boss with a name line always has something to show, so its billboard is not switched off. A
// pending HP change counts as visible because the next frame will turn the parts on.
bool BattleBaseBillboard::isShowAnyUI() const {
    if (m_IsBoss && m_UnitName) return true;
    if (m_IsBoss && m_BossAccDamageText && (m_IsHPMPChanged || ActiveSelf(m_BossAccDamageText.Get()))) return true;
    return m_UnitHPBarRoot && (m_IsHPMPChanged || ActiveSelf(m_UnitHPBarRoot.Get()));
}

// The bar's root has to be found first, because InitProcess hides it and later restores it.
void BattleBaseBillboard::OnStarted() {
    findUnitHPBarRoot();
    m_BattleLogic = BattleLogicController::findInstance();
    StartRoutine(InitProcess());
}

engine::Routine BattleBaseBillboard::InitProcess() {
    ShowPart(m_UnitName.Get(), false);
    ShowPart(m_BossAccDamageText.Get(), false);
    // Remembers the authored state, so that the bar can be hidden while the target loads and then
    // put back as it was.
    const bool rootWasActive = ActiveSelf(m_UnitHPBarRoot.Get());
    ShowPart(m_UnitHPBarRoot.Get(), false);
    if (!isTargetAvailable()) co_return;
    while (!isTargetInited()) {
        co_yield nullptr;
        if (!isTargetAvailable()) co_return;  // the target died while loading
    }
    ShowPart(m_UnitHPBarRoot.Get(), rootWasActive);
    attachTarget();
    m_IsHPMPChanged = false;
    // Starts the timer at its limit, so the bar of an undamaged target soon hides. RunTimers
    // compares with ">", so the offset must first grow by one more frame.
    m_HPBarDisplayOffset = m_HPBarAppearDuration;
    // The baseline for the first decrease: damage taken before binding does not enter the chain
    // total.
    m_LastHP = CurHp();
    if (m_HPBarAppearAlways) ShowPart(m_UnitHPBarRoot.Get(), true);
    gameObject()->SetActive(isShowAnyUI());
    m_Inited = true;
}

void BattleBaseBillboard::OnDestroyed() {
    // Only a bound billboard has called attachTarget, so only then is there something to detach.
    if (m_Inited) detachTarget();
    m_Inited = false;
}

void BattleBaseBillboard::OnUnitHPMPChanged() {
    const int hp = CurHp();
    // Leaves the timer alone when the HP is what the last update saw, so such a notice does not
    // keep the bar up longer.
    if (hp == m_LastHP) return;
    if (!gameObject()->activeInHierarchy() && hp < 1) return;
    m_HPBarDisplayOffset = 0;
    m_IsHPMPChanged = true;
    gameObject()->SetActive(isShowAnyUI());
}

// Changes since the last frame merge into one: from 100 to 80 to 70 counts as a single decrease of
// 30. Healing gives a negative decrease and lowers the chain total.
void BattleBaseBillboard::TakeHpChange() {
    m_IsHPMPChanged = false;
    const int hp = CurHp(), maxHp = MaxHp();
    // A maximum of 0 gives an empty bar instead of a division by zero. The division is done in
    // floats: 30 of 40 fills 0.75, where integers would give 0.
    if (engine::Image* bar = m_UnitHPBar.Get())
        bar->SetFillAmount(maxHp == 0 ? 0.0f : std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f));
    ShowPart(m_UnitHPBarRoot.Get(), true);
    if (m_IsBoss) {
        const int decrease = m_LastHP - hp;
        m_AccDamage += decrease;
        if (engine::UIText* text = m_BossAccDamageText.Get()) {
            text->SetText(std::to_string(m_AccDamage));
            if (m_AccDamage >= 1) {  // off and on again: its appear animation restarts
                text->gameObject()->SetActive(false);
                text->gameObject()->SetActive(true);
            }
        }
        BattleLogicController* driver = m_BattleLogic.Get();
        // The driver gets the running total here, but the world boss points below get only the new
        // decrease. Falling from 100 to 70 to 55 within one chain reports totals of 30 and 45, and
        // points for 30 and 15.
        if (driver && ReportBossChainDamage()) driver->UpdateBossChainDamage(m_AccDamage);
        if (driver && decrease >= 1 && BattleStageType() == StageType::WorldBossChallenge)
            driver->SetupWorldBossPoint(decrease);
    }
    // Set last, because the decrease above is measured against the old value.
    m_LastHP = hp;
}

// With the default durations, a hit 2.4 s after the previous one continues the chain, since the
// notice sets the offset back to 0. Past 2.5 s the total hides and restarts from 0, and past 3.5 s
// the bar hides and the offset stops growing.
void BattleBaseBillboard::RunTimers() {
    if (m_HPBarDisplayOffset > m_ChainDamageAppearDuration) {
        ShowPart(m_BossAccDamageText.Get(), false);
        m_AccDamage = 0;
    }
    if (m_HPBarDisplayOffset > m_HPBarAppearDuration) {
        if (!m_HPBarAppearAlways) ShowPart(m_UnitHPBarRoot.Get(), false);
        m_AccDamage = 0;
    } else {
        m_HPBarDisplayOffset += engine::Time::deltaTime();
    }
}

void BattleBaseBillboard::OnFrame() {
    if (!m_Inited) return;
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    if (m_IsHPMPChanged) TakeHpChange();
    RunTimers();
    // Once off, the object gets no more frames until an HP notice turns it on again.
    if (!isShowAnyUI()) gameObject()->SetActive(false);
    Inventory* inv = Inventory::mainInstance();
    // Comes last and runs every frame, because TakeHpChange may have just turned the bar back on.
    if (inv && StageInfo::IsConstellationStage(inv->battleStageInfo.Get())) {
        ShowPart(m_UnitName.Get(), false);
        ShowPart(m_UnitHPBarRoot.Get(), false);
        ShowPart(m_UnitElementTypeIcon.Get(), false);
    }
}

void BattleBaseBillboard::OnLateFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    FaceMainCamera(*transform());
}
