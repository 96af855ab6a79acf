/*
 * Runs the guided lessons of a battle as coroutines. OnCreated() subscribes the checks to the
 * battle's start, boss warning and win events; a check looks at the stage and the stored lesson
 * flags and hands a routine to Begin(). The routines wait for panels, show messages and point at
 * buttons, while TutorEnemyController() holds the enemies back or lets them go. Progress is kept
 * in the profile's tutorFlags. InTutorMode is a shared switch that has to be off again when a
 * lesson ends, so buttons that leave the scene store the flag and clear the switch in their click
 * callback.
 */
#include "tutorial/battle/UITutorBattleScene.h"

#include <algorithm>
#include <memory>

#include "campaign/spawn/EnemySpawner.h"
#include "combat/ai/UnitAI.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UITutorBattleScene)

void UITutorBattleScene::Reflect(engine::TypeBuilder<UITutorBattleScene>& type) {
    type.Base<UITutorSystem>()
        .Field("m_DefaultGirl", &UITutorBattleScene::m_DefaultGirl)
        .Field("m_FaceUI", &UITutorBattleScene::m_FaceUI)
        .Field("m_CardGraphicUI", &UITutorBattleScene::m_CardGraphicUI)
        .Field("m_WinningPanel", &UITutorBattleScene::m_WinningPanel)
        .Field("m_ConfirmButton", &UITutorBattleScene::m_ConfirmButton)
        .Field("m_QuickUpgradePanel", &UITutorBattleScene::m_QuickUpgradePanel)
        .Field("m_QuickUpgradeSlotParent", &UITutorBattleScene::m_QuickUpgradeSlotParent)
        .Field("m_EndingLowerBar", &UITutorBattleScene::m_EndingLowerBar)
        .Field("m_ExitGameBtn", &UITutorBattleScene::m_ExitGameBtn)
        .Field("m_SwitchPartnerBtn", &UITutorBattleScene::m_SwitchPartnerBtn)
        .Field("m_NextStageBtn", &UITutorBattleScene::m_NextStageBtn)
        .Field("m_MovementControl", &UITutorBattleScene::m_MovementControl)
        .Field("m_AttackBtn", &UITutorBattleScene::m_AttackBtn)
        .Field("m_SkillABtn", &UITutorBattleScene::m_SkillABtn)
        .Field("m_SkillBBtn", &UITutorBattleScene::m_SkillBBtn)
        .Field("m_TransformBtn", &UITutorBattleScene::m_TransformBtn)
        .Field("m_DashBtn", &UITutorBattleScene::m_DashBtn)
        .Field("m_SwitchCharGroup", &UITutorBattleScene::m_SwitchCharGroup)
        .Field("m_ExitButton", &UITutorBattleScene::m_ExitButton)
        .Field("m_TryUseHelperInfo", &UITutorBattleScene::m_TryUseHelperInfo)
        .Field("m_ForceLadderStage", &UITutorBattleScene::m_ForceLadderStage)
        .Field("m_ForceFriendChallengeStage", &UITutorBattleScene::m_ForceFriendChallengeStage);
}

namespace {

using TL = Inventory::TutorLesson;

Inventory* Profile() { return Inventory::mainInstance(); }

StageInfo* BattleStage() {
    Inventory* inv = Profile();
    return inv ? inv->battleStageInfo.Get() : nullptr;
}

// Compares ids, not pointers. A missing stage on either side never matches, so an unset forced
// stage keeps its lesson from starting.
bool SameStage(const StageInfo* a, const StageInfo* b) { return a && b && a->stageId == b->stageId; }

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

bool ActiveInHierarchy(const engine::Ref<engine::Transform>& t) { return t && t->gameObject()->activeInHierarchy(); }

}  // namespace

// Limits the ordinary lessons to stages of type Normal. The constellation and world boss checks
// test their own kind of stage instead.
bool UITutorBattleScene::m_CanStartTutorial() {
    Inventory* inv = Profile();
    return inv && inv->battleStageType() == StageType::Normal;
}

// A missing profile or an index outside the stored flags reads as not done, so an index that may
// lie outside has to be checked by the caller.
bool UITutorBattleScene::TutorFlag(int32_t flag) {
    Inventory* inv = Profile();
    if (!inv || flag < 0 || flag >= static_cast<int32_t>(inv->tutorFlags.size())) return false;
    return inv->tutorFlags[static_cast<size_t>(flag)] != 0;
}

// The flag list is not grown: an index past its end is logged and dropped. Click callbacks call
// this without a live scene, so it must not touch members of the object.
void UITutorBattleScene::SetTutorFlag(int32_t flag) {
    Inventory* inv = Profile();
    if (!inv) return;
    if (flag < 0 || flag >= static_cast<int32_t>(inv->tutorFlags.size())) {
        engine::Log::Warning("UITutorBattleScene: lesson flag " + std::to_string(flag) +
                             " lies outside the profile's flags; not stored");
        return;
    }
    inv->tutorFlags[static_cast<size_t>(flag)] = 1;
    inv->IsDirty(true);
}

void UITutorBattleScene::OnCreated() {
    if (*LessonsOff) return;
    m_BattleLogic = BattleLogicController::findInstance();
    if (!m_BattleLogic) return;
    // The handlers sit in the battle controller's events and may be called after this scene object
    // is gone, so they hold a Ref and test it before running the check.
    engine::Ref<UITutorBattleScene> self(this);
    auto on = [self](void (UITutorBattleScene::*check)()) {
        return [self, check] {
            if (self) (self.Get()->*check)();
        };
    };
    BattleLogicController* d = m_BattleLogic.Get();
    // The basic and partner checks share this event but exclude each other through
    // FIRST_ENTER_GAME: the first needs it clear, the second needs it set. The upgrade and helper
    // checks split the win event in the same way.
    d->battleStartEvent.Add(on(&UITutorBattleScene::CheckBasicTutorial));
    d->battleStartEvent.Add(on(&UITutorBattleScene::CheckPartnerTutorial));
    d->battleStartEvent.Add(on(&UITutorBattleScene::CheckConstellationChallengeTutorial));
    d->battleBossWarningEndEvent.Add(on(&UITutorBattleScene::CheckWorldBossTutorial));
    d->battleWinEvent.Add(on(&UITutorBattleScene::CheckUpgradeTutorial));
    d->battleWinEvent.Add(on(&UITutorBattleScene::CheckHelperTutorial));
    d->battleWinEvent.Add(on(&UITutorBattleScene::CheckLadderTutorial));
    d->battleWinEvent.Add(on(&UITutorBattleScene::CheckFriendChallengeTutorial));
}

std::vector<uint8_t> UITutorBattleScene::LessonFlags() const {
    Inventory* inv = Profile();
    return inv ? inv->tutorFlags : std::vector<uint8_t>();
}

// The index into the flags is taken as the TutorLesson value, so the order of the stored flags is
// tied to the enum's numbers.
std::string UITutorBattleScene::LessonFlagName(size_t flag) const {
    return engine::TypeOf<TutorLesson>()->EnumName(static_cast<int64_t>(flag));
}

// ---- checkers ---------------------------------------------------------------

void UITutorBattleScene::CheckBasicTutorial() {
    // The basic lesson does not store FIRST_ENTER_GAME itself, so the flag is still clear when the
    // same battle is won and CheckUpgradeTutorial() can start. Until the upgrade lesson stores it,
    // the next normal battle begins with the basic lesson again.
    if (m_CanStartTutorial() && !TutorFlag(int32_t(TL::FIRST_ENTER_GAME))) Begin("TutorBasicControl", TutorBasicControl());
}

void UITutorBattleScene::CheckPartnerTutorial() {
    if (m_CanStartTutorial() && TutorFlag(int32_t(TL::FIRST_ENTER_GAME)) && !TutorFlag(int32_t(TL::CHANGE_MEMBER)))
        Begin("ChangePartner", ChangePartner());
}

void UITutorBattleScene::CheckConstellationChallengeTutorial() {
    StageInfo* stage = BattleStage();
    // The lesson's own flag is not tested here, because it depends on the stage number; BossCard()
    // tests it.
    if (StageInfo::IsConstellationStage(stage) && TutorFlag(int32_t(TL::FIRST_ENTER_GAME)))
        Begin("TutorConstellationChallenge", TutorConstellationChallenge(stage->chapterStageNumber));
}

void UITutorBattleScene::CheckWorldBossTutorial() {
    if (StageInfo::IsWorldBossStage(BattleStage()) && !TutorFlag(int32_t(TL::FIRST_ENTER_WORLD_BOSS)))
        Begin("TutorWorldBoss", TutorWorldBoss());
}

void UITutorBattleScene::CheckUpgradeTutorial() {
    if (m_CanStartTutorial() && !TutorFlag(int32_t(TL::FIRST_ENTER_GAME))) Begin("TutorUpgradeCharLevel", TutorUpgradeCharLevel());
}

void UITutorBattleScene::CheckHelperTutorial() {
    if (m_CanStartTutorial() && TutorFlag(int32_t(TL::FIRST_ENTER_GAME)) && !TutorFlag(int32_t(TL::HELPER_HINTS)))
        Begin("ShowHelperHints", ShowHelperHints());
}

// Besides the flags, the stage must be the one set in m_ForceLadderStage. Testing the PRE flag is
// enough to stop repeats, since ForcedExit() stores it on both of its paths.
void UITutorBattleScene::CheckLadderTutorial() {
    if (m_CanStartTutorial() && TutorFlag(int32_t(TL::FIRST_ENTER_GAME)) && !TutorFlag(int32_t(TL::LADDER_PRE_TUTOR)) &&
        SameStage(BattleStage(), m_ForceLadderStage.Get()))
        Begin("TutorForceLadder", TutorForceLadder());
}

void UITutorBattleScene::CheckFriendChallengeTutorial() {
    if (m_CanStartTutorial() && TutorFlag(int32_t(TL::FIRST_ENTER_GAME)) &&
        !TutorFlag(int32_t(TL::FRIEND_CHALLENGE_PRE_TUTOR)) && SameStage(BattleStage(), m_ForceFriendChallengeStage.Get()))
        Begin("TutorForceFriendChallenge", TutorForceFriendChallenge());
}

// ---- helpers ----------------------------------------------------------------

void UITutorBattleScene::Hide(engine::Transform* t) {
    if (t) t->gameObject()->SetActive(false);
}

void UITutorBattleScene::Show(engine::Transform* t) {
    if (t) t->gameObject()->SetActive(true);
}

// Passes the value to the spawners' enabled state and to aiClearTarget() of the living units that
// have a UnitAI. The spawners keep that state until the next call, so after false they stay
// disabled until a later true.
void UITutorBattleScene::TutorEnemyController(bool enable) {
    if (m_BattleLogic && m_BattleLogic->m_EnemySpawnerRoot) {
        for (EnemySpawner* s : m_BattleLogic->m_EnemySpawnerRoot->gameObject()->GetComponentsInChildren<EnemySpawner>(true))
            s->SetEnabled(enable);
    }
    // A copy: clearing a target may change who lives.
    const std::vector<Unit*> units = *Unit::livingUnits;
    for (Unit* u : units) {
        if (!engine::Object::IsAliveId(u->GetInstanceID())) continue;
        if (auto* ai = u->gameObject()->GetComponent<UnitAI>()) ai->aiClearTarget(enable);
    }
}

// Counts living units with a UnitAI, whichever side they are on. A unit at exactly kCloseDistance
// is not counted, and without a controlled unit the result is 0.
int32_t UITutorBattleScene::CountUnitsClose() const {
    if (!m_BattleLogic || !m_BattleLogic->m_ControlUnit) return 0;
    const Unit* control = m_BattleLogic->m_ControlUnit.Get();
    const engine::Vector3 at = control->transform()->position();
    int32_t count = 0;
    for (Unit* u : *Unit::livingUnits) {
        if (u == control || !u->gameObject()->GetComponent<UnitAI>()) continue;
        if (engine::Vector3::Distance(u->transform()->position(), at) < kCloseDistance) ++count;
    }
    return count;
}

// Counts anew on each pass and keeps no total: with a target of 1, one unit must be near at the
// moment of the count. The last yield is reached even when the first count is enough.
engine::Routine UITutorBattleScene::WaitForUnitGetClose(int32_t targetCount) {
    while (CountUnitsClose() < targetCount) co_yield nullptr;
    co_yield nullptr;
}

// False means that the controlled unit is missing or not dead, or that the revival did not
// succeed; the basic lesson then asks again after a yield.
bool UITutorBattleScene::TutorAutoRes() {
    if (!m_BattleLogic || !m_BattleLogic->m_ControlUnit) return false;
    UnitAttribCPN* stats = m_BattleLogic->m_ControlUnit->stats();
    if (!stats || !stats->IsDead()) return false;
    return m_BattleLogic->ResAllUnit();
}

void UITutorBattleScene::ShowResPanel() { m_IsDead = true; }

// For buttons that leave the scene, where the routine may not run on. The flag and InTutorMode are
// written even if the scene object is gone. The name is kept as a bare pointer, so it must live as
// long as the delegate, as a string literal does.
engine::Delegate<void()> UITutorBattleScene::StoreOnExit(const char* name, TutorLesson flag) {
    engine::Ref<UITutorBattleScene> self(this);
    return engine::Delegate<void()>([name, flag, self] {
        SetTutorFlag(int32_t(flag));
        *InTutorMode = false;
        if (self) self->NotifyEnd(name);
    });
}

// ---- lessons ----------------------------------------------------------------

engine::Routine UITutorBattleScene::TutorBasicControl() {
    *InTutorMode = true;
    m_IsDead = false;
    // The controls hidden here come back step by step: the joystick after step 8, the attack
    // button after 9, then skill A together with skill B and dash after 10. This routine does not
    // show the transform button, the character group or the exit button again.
    Hide(m_MovementControl ? m_MovementControl->transform() : nullptr);
    Hide(m_AttackBtn ? m_AttackBtn->transform() : nullptr);
    Hide(m_SkillABtn ? m_SkillABtn->transform() : nullptr);
    Hide(m_SkillBBtn ? m_SkillBBtn->transform() : nullptr);
    Hide(m_TransformBtn.Get());
    Hide(m_DashBtn.Get());
    Hide(m_SwitchCharGroup.Get());
    Hide(m_ExitButton.Get());
    if (m_BattleLogic) {
        engine::Ref<UITutorBattleScene> self(this);
        m_BattleLogic->battleLoseEvent.Add([self] {
            if (self) self->ShowResPanel();
        });
    }
    ShowBlockLayer();
    co_yield engine::WaitForSeconds{2};
    TutorEnemyController(false);
    co_yield engine::WaitForSeconds{1};
    co_yield ShowPureBlockMessage(6, nullptr, false, false);
    co_yield ShowPureBlockMessage(7, nullptr, false, false);

    HideBlockLayer();
    DisableBGButton();
    auto done = std::make_shared<bool>(false);
    if (engine::RectTransform* stick = RectOf(m_MovementControl.Get())) {
        // The player handles a copy while the real joystick stays hidden. The copy is switched on
        // by hand because its source was hidden above.
        engine::RectTransform* copy = DuplicateTargetUI(stick);
        copy->gameObject()->SetActive(true);
        engine::Ref<JoystickNormal> copyStick(copy->gameObject()->GetComponent<JoystickNormal>());
        if (copyStick) copyStick->OnValueChange.AddListener([done](engine::Vector2) { *done = true; });
        ShowMiniDetailMessage(copy, 8, false);
        m_WaitingOn = engine::Ref<engine::GameObject>(copy->gameObject());
        NotifyStep(8, copy->gameObject());
        while (!*done && copyStick) co_yield nullptr;
        // The wait also ends when the copy has been destroyed, so copyStick is tested again before
        // it is used.
        m_WaitingOn = {};
        HideDetailMessage();
        co_yield engine::WaitForSeconds{2};
        TutorEnemyController(true);
        // Sends a centred stick to the listeners before the copy goes; otherwise the last tilt
        // would remain the last value they heard.
        if (copyStick) copyStick->OnValueChange.Invoke(engine::Vector2(0, 0));
        engine::Object::Destroy(copy->gameObject());
        Show(stick);
    } else {
        engine::Log::Warning("UITutorBattleScene: lesson TutorBasicControl step 8 has no joystick; the step is skipped");
        // The spawners were disabled before the messages, so the skipped step has to enable them
        // too, or the wait below might find no unit coming near.
        TutorEnemyController(true);
    }
    co_yield WaitForUnitGetClose(1);

    // The attack and skill buttons: a copy pressed (attacking through its
    // copied bindings), released later, then the real one shown.
    struct Press {
        engine::Ref<SkillButton> button;
        int32_t text;
    };
    // The numbers are text ids and step ids in one, and 9 also selects the attack branch further
    // down.
    const Press presses[] = {{m_AttackBtn, 9}, {m_SkillABtn, 10}};
    for (const Press& p : presses) {
        TutorEnemyController(false);
        EnableBGButton();
        engine::RectTransform* target = RectOf(p.button.Get());
        if (!target) {
            engine::Log::Warning("UITutorBattleScene: lesson TutorBasicControl step " + std::to_string(p.text) +
                                 " has no target; the step is skipped");
            TutorEnemyController(true);
            DisableBGButton();
            continue;
        }
        engine::RectTransform* copy = DuplicateTargetUI(target);
        copy->gameObject()->SetActive(true);
        engine::Ref<SkillButton> copyButton(copy->gameObject()->GetComponent<SkillButton>());
        auto pressed = std::make_shared<bool>(false);
        copyButton->OnPressed.AddListener([pressed] { *pressed = true; });
        ShowMiniDetailMessage(copy, p.text, true);
        m_WaitingOn = engine::Ref<engine::GameObject>(copy->gameObject());
        NotifyStep(p.text, copy->gameObject());
        while (!*pressed && copyButton) co_yield nullptr;
        m_WaitingOn = {};
        HideDetailMessage();
        TutorEnemyController(true);
        DisableBGButton();
        if (p.text == 9) {
            // The copied attack button stays pressed for two seconds. It is then destroyed without
            // waiting for a real release, so OnReleased is invoked by hand to let its bindings end
            // the press.
            co_yield engine::WaitForSeconds{2};
            if (copyButton) copyButton->OnReleased.Invoke();
            engine::Object::Destroy(copy->gameObject());
            Show(target);
            co_yield engine::WaitForSeconds{3};
            co_yield WaitForUnitGetClose(1);
        } else {
            if (copyButton) copyButton->OnReleased.Invoke();
            engine::Object::Destroy(copy->gameObject());
            Show(target);
            Show(m_SkillBBtn ? m_SkillBBtn->transform() : nullptr);
            Show(m_DashBtn.Get());
        }
    }

    // Every death of this battle is revived for free; only the first one speaks.
    bool spoke = false;
    // From here the routine stays until the battle is over, to answer defeats noted by
    // ShowResPanel(). It ends without storing a lesson flag.
    while (true) {
        if (m_BattleLogic && m_BattleLogic->m_GameState >= BattleLogicController::BattleState::ENDED) {
            *InTutorMode = false;
            co_return;
        }
        if (m_IsDead) {
            if (!spoke) {
                spoke = true;
                TutorEnemyController(false);
                co_yield ShowPureBlockMessage(11, nullptr, false, false);
                DisableBGButton();
            }
            while (!TutorAutoRes()) co_yield nullptr;
            m_IsDead = false;
        }
        co_yield nullptr;
    }
}

engine::Routine UITutorBattleScene::TutorUpgradeCharLevel() {
    *InTutorMode = true;
    EnableBGButton();
    HideBlockLayer();
    while (!ActiveInHierarchy(m_WinningPanel)) co_yield nullptr;
    while (!(m_ConfirmButton && m_ConfirmButton->gameObject()->activeInHierarchy())) co_yield nullptr;
    ShowBlockLayer();
    co_yield ShowBlockMessageWithTargetButton(16, m_ConfirmButton, false, false);

    while (!ActiveInHierarchy(m_QuickUpgradePanel)) co_yield nullptr;
    Hide(m_EndingLowerBar.Get());
    // The first payable slot's two row buttons: the unit's, then the weapon's.
    engine::Ref<engine::Button> unitUpgrade, weaponUpgrade;
    Inventory* inv = Profile();
    if (m_QuickUpgradeSlotParent && inv) {
        for (UIBattleQuickUpgradeSlot* slot :
             m_QuickUpgradeSlotParent->gameObject()->GetComponentsInChildren<UIBattleQuickUpgradeSlot>()) {
            const std::shared_ptr<CharAttrib>& who = slot->m_TargetAttrib();
            // Cash equal to the cost is enough. With 500 cash and costs of 800 and 500, the first
            // slot is passed over and the second is used if its unit button can be pressed.
            if (!who || inv->cash < who->nextLevelCashCost()) continue;
            engine::Button* unit = slot->m_UnitSlot.m_UpgradeBtn.Get();
            if (!unit || !unit->interactable()) continue;
            unitUpgrade = slot->m_UnitSlot.m_UpgradeBtn;
            weaponUpgrade = slot->m_WeaponSlot.m_UpgradeBtn;
            break;
        }
    }
    // With no slot to upgrade, the lesson gives up without storing FIRST_ENTER_GAME, so a later
    // win can start it again.
    if (!unitUpgrade || !weaponUpgrade) {
        *InTutorMode = false;
        NotifyEnd("TutorUpgradeCharLevel");
        engine::Object::Destroy(gameObject());
        co_return;
    }
    co_yield engine::WaitForSeconds{0.5f};
    co_yield ShowBlockMessageWithTargetButton(17, unitUpgrade, true, false);
    co_yield ShowBlockMessageWithTargetButton(17, weaponUpgrade, true, false);
    // The exit leaves the scene: the flag is stored by the click itself.
    co_yield ShowBlockMessageWithTargetButton(19, m_ExitGameBtn, false, false, StoreOnExit("TutorUpgradeCharLevel", TL::FIRST_ENTER_GAME));
    SetTutorFlag(int32_t(TL::FIRST_ENTER_GAME));
    *InTutorMode = false;
}

engine::Routine UITutorBattleScene::ChangePartner() {
    *InTutorMode = true;
    TutorEnemyController(false);
    EnableBGButton();
    HideBlockLayer();
    co_yield engine::WaitForSeconds{3};
    co_yield ShowBlockMessageWithTargetButton(20, m_SwitchPartnerBtn, false, false);
    TutorEnemyController(true);
    SetTutorFlag(int32_t(TL::CHANGE_MEMBER));
    *InTutorMode = false;
    NotifyEnd("ChangePartner");  // deactivating stops this routine
    gameObject()->SetActive(false);
}

engine::Routine UITutorBattleScene::ShowHelperHints() {
    *InTutorMode = true;
    DisableBGButton();
    while (!ActiveInHierarchy(m_QuickUpgradePanel)) co_yield nullptr;
    EnableBGButton();
    ShowBlockLayer();
    co_yield engine::WaitForSeconds{1};
    co_yield ShowPureBlockMessage(21, nullptr, false, false);
    // The next stage leaves the scene: grant and flag go with the click.
    engine::Ref<CharInfo> helper = m_TryUseHelperInfo;
    engine::Ref<UITutorBattleScene> self(this);
    auto store = engine::Delegate<void()>([helper, self] {
        Inventory* inv = Profile();
        if (helper && inv) inv->addHelperAttrib(helper.Get(), 1, 1, 3, 3);
        SetTutorFlag(int32_t(TL::HELPER_HINTS));
        *InTutorMode = false;
        if (self) self->NotifyEnd("ShowHelperHints");
    });
    // Records whether the click already ran the store. Without it, a routine that survives the
    // click would call addHelperAttrib() a second time.
    auto granted = std::make_shared<bool>(false);
    co_yield ShowBlockMessageWithTargetButton(22, m_NextStageBtn, false, false, engine::Delegate<void()>([store, granted] {
        *granted = true;
        store();
    }));
    if (!*granted) store();
}

// Shared by the ladder and friend challenge lessons. When the event is already present, both flags
// are stored and nothing is shown. Otherwise the player is led to the exit button and just the pre
// flag is stored, which leaves the tutor flag clear.
engine::Routine UITutorBattleScene::ForcedExit(const char* name, TutorLesson pre, TutorLesson tutor, bool eventPresent,
                                               int32_t text) {
    if (eventPresent) {
        SetTutorFlag(int32_t(pre));
        SetTutorFlag(int32_t(tutor));
        NotifyEnd(name);
        gameObject()->SetActive(false);
        co_return;
    }
    *InTutorMode = true;
    while (!ActiveInHierarchy(m_QuickUpgradePanel)) co_yield nullptr;
    EnableBGButton();
    ShowBlockLayer();
    co_yield ShowBlockMessageWithTargetButton(text, m_ExitGameBtn, false, false, StoreOnExit(name, pre));
    SetTutorFlag(int32_t(pre));
    *InTutorMode = false;
}

// Not a coroutine itself: the event test runs when the lesson is created, and the routine of
// ForcedExit() is passed through.
engine::Routine UITutorBattleScene::TutorForceLadder() {
    Inventory* inv = Profile();
    return ForcedExit("TutorForceLadder", TL::LADDER_PRE_TUTOR, TL::LADDER_TUTOR, inv && inv->ladderEventId > 0, 40);
}

engine::Routine UITutorBattleScene::TutorForceFriendChallenge() {
    Inventory* inv = Profile();
    return ForcedExit("TutorForceFriendChallenge", TL::FRIEND_CHALLENGE_PRE_TUTOR, TL::FRIEND_CHALLENGE_TUTOR,
                      inv && inv->friendChallengeUniqueId > 0, 42);
}

engine::Routine UITutorBattleScene::BossCard(const char* name, int32_t textId, int32_t flag, bool skipShort) {
    // Stops game time while the card is up. Whichever branch is taken, the scale goes back to 1
    // before the object is switched off; the routine stops there, so a later reset would leave the
    // game frozen.
    engine::Time::SetTimeScale(0);
    if (m_FaceUI) m_FaceUI->gameObject()->SetActive(false);
    if (m_DefaultGirl) m_DefaultGirl->gameObject()->SetActive(false);
    StageInfo* stage = BattleStage();
    if (m_CardGraphicUI) {
        if (stage && stage->bossModelInfo) m_CardGraphicUI->SetTexture(stage->bossModelInfo->cardGraphic());
        m_CardGraphicUI->gameObject()->SetActive(true);
    }
    // Checked here because TutorFlag() reads an outside index as not done and SetTutorFlag()
    // cannot store it, so the hint would come back each time.
    const bool inside = flag >= 0 && flag < Inventory::TUTOR_LESSON_COUNT;
    if (!inside) {
        engine::Log::Warning("UITutorBattleScene: lesson " + m_LessonName + " text " + std::to_string(textId) +
                             " has no lesson flag (flag " + std::to_string(flag) + "); the hint is skipped");
    } else if (!TutorFlag(flag) && (!skipShort || TutorText(textId).size() > 3)) {
        // With skipShort, a text of size 3 or less is passed over and its flag stays clear. The
        // flag is stored after the message has ended, so a hint cut off halfway can be shown
        // again.
        co_yield ShowPureBlockMessage(textId, nullptr, false, false);
        SetTutorFlag(flag);
    }
    if (m_CardGraphicUI) m_CardGraphicUI->gameObject()->SetActive(false);
    engine::Time::SetTimeScale(1);
    *InTutorMode = false;
    NotifyEnd(name);  // deactivating stops this routine
    gameObject()->SetActive(false);
}

// The stage number is the text id and, less 46, the flag index: stage 50 uses text 50 and flag 4,
// while stage 45 gives -1, which BossCard() logs and skips. The two-second wait comes before
// BossCard() stops time.
engine::Routine UITutorBattleScene::TutorConstellationChallenge(int32_t chapterStageNum) {
    *InTutorMode = true;
    co_yield engine::WaitForSeconds{2};
    co_yield BossCard("TutorConstellationChallenge", chapterStageNum, chapterStageNum - 46, true);
}

engine::Routine UITutorBattleScene::TutorWorldBoss() {
    *InTutorMode = true;
    // This lesson starts when the boss warning ends and adds no wait of its own. With skipShort
    // false, the length of the text does not matter.
    co_yield BossCard("TutorWorldBoss", 78, int32_t(TL::FIRST_ENTER_WORLD_BOSS), false);
}
