#include "StageRunner.h"

#include <cstdio>
#include <string>

#include "BattleAutoPilot.h"
#include "HudReport.h"
#include "LadderReport.h"
#include "apps/brawlden/script/SaveReader.h"
#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UIEndingPanel.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/ui/UIDriver.h"
#include "profile/Inventory.h"
#include "profile/defs/NPCInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/services/FlurryPluginHelper.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"
#include "tutorial/core/UITutorSystem.h"

BD_REGISTER_TYPE(StageRunner)

void StageRunner::Reflect(engine::TypeBuilder<StageRunner>& type) { type.Base<engine::Component>(); }

StageRunner* StageRunner::Start(const Options& options, int& exitCode) {
    exitCode = 5;
    // A stage's lessons run only when asked for (a stage scene places them).
    *UITutorSystem::LessonsOff = !options.lessons;
    engine::GameObject* go = engine::GameObject::Create("StageRunner");
    engine::GameObject::DontDestroyOnLoad(go);
    StageRunner* runner = go->AddComponent<StageRunner>();
    if (runner) {
        runner->m_Options = options;
        runner->m_ExitCode = &exitCode;
    }
    return runner;
}

void StageRunner::Refuse(const std::string& why, int code) {
    std::fprintf(stderr, "brawlden: %s\n", why.c_str());
    std::fflush(stderr);
    *m_ExitCode = code;
    m_Phase = Phase::Done;
    engine::Application::Quit();
}

void StageRunner::OnFrame() {
    switch (m_Phase) {
        case Phase::WaitProfile: {
            Inventory* inv = Inventory::mainInstance();
            if (!inv) {
                // The profile is created with the scene it is authored in,
                // before this runner's first frame.
                Refuse("--stage needs a scene with the profile (such as StartPageScene)", 2);
                return;
            }
            if (inv->loadGameFinished) Begin(*inv);
            return;
        }
        case Phase::WaitLevel:
            EnterLevel();
            return;
        case Phase::WaitSave: {
            // The profile saves itself in its own frame step once it is
            // dirty; the result is read back once nothing is left to save.
            Inventory* inv = Inventory::mainInstance();
            if (inv && inv->IsDirty()) return;
            PrintWatch();
            const SaveReader reader(inv);
            if (!m_Options.quiet) {
                std::printf("%s\n", reader.StageLine(m_Options.stageId).c_str());
                if (reader.loaded()) std::printf("%s\n", reader.TutorLine().c_str());
            }
            std::fflush(stdout);
            m_SaveCode = reader.loaded() ? 0 : 5;  // a result that cannot be read back is none
            if (m_Hud && m_Result == Result::Won) {
                m_Phase = Phase::WaitPanels;
                return;
            }
            Finish(m_SaveCode);
            return;
        }
        case Phase::Revive:
            TakeRevive();
            return;
        case Phase::WaitPanels:
            ReadPanels();
            return;
        default:
            return;
    }
}

void StageRunner::Finish(int code) {
    *m_ExitCode = code;
    m_Phase = Phase::Done;
    engine::Application::Quit();
}

namespace {

constexpr const char* kRevivePanel = "/HUD/RevivePanel";
constexpr const char* kWinningPanel = "/HUD/WinningPanel";

std::string TextAt(const std::string& path) {
    const engine::UIReadout r = engine::UIDriver::Read(path);
    return r.text ? *r.text : "(none)";
}

bool ShownAt(const std::string& path) {
    const engine::UIReadout r = engine::UIDriver::Read(path);
    return r.found && r.active;
}

// One line per quick upgrade slot of the ending panel at `path`: the
// character's unique id (or "empty") and both rows' levels and costs.
void ReportQuickSlots(const std::string& path) {
    engine::GameObject* go = engine::UIDriver::Find(path);
    const UIEndingPanel* panel = go ? go->GetComponent<UIEndingPanel>() : nullptr;
    if (!panel) return;
    auto read = [](const engine::Ref<engine::UIText>& t) { return t ? t->text() : std::string("(none)"); };
    auto cost = [&](const engine::Ref<engine::UIText>& t) {
        const std::string c = read(t);
        return c.empty() ? std::string("-") : c;
    };
    for (size_t i = 0; i < panel->m_QuickUpgradeSlot.size(); ++i) {
        const UIBattleQuickUpgradeSlot* s = panel->m_QuickUpgradeSlot[i].Get();
        if (!s) continue;
        const auto& who = s->m_TargetAttrib();
        std::printf("quick: %zu %s unit=%s next=%s cost=%s weapon=%s next=%s cost=%s\n", i,
                    who && who->charUniqueId ? who->charUniqueId->c_str() : "empty", read(s->m_UnitSlot.m_Level).c_str(),
                    read(s->m_UnitSlot.m_NextLevel).c_str(), cost(s->m_UnitSlot.m_Cost).c_str(),
                    read(s->m_WeaponSlot.m_Level).c_str(), read(s->m_WeaponSlot.m_NextLevel).c_str(),
                    cost(s->m_WeaponSlot.m_Cost).c_str());
    }
}

}  // namespace

void StageRunner::TakeRevive() {
    BattleLogicController* driver = m_Driver.Get();
    Inventory* inv = Inventory::mainInstance();
    if (!driver || !inv) return;
    const std::string panel = kRevivePanel;
    if (!m_ReviveTapped) {
        // The panel shows with the lose event; hidden, it offers nothing.
        if (!ShownAt(panel)) {
            if (!m_Options.quiet) std::printf("hud: revive panel hidden\n");
            m_RevivesLeft = 0;
            OnBattleEnded(Result::Lost);
            return;
        }
        if (!m_Options.quiet)
            std::printf("hud: revive panel shown, cost line %s\n", ShownAt(panel + "/Offer/CostLine") ? "on" : "off");
        m_GoldBefore = inv->goldcoin;
        const std::string confirm = panel + (ShownAt(panel + "/Offer/Confirm") ? "/Offer/Confirm" : "/Offer/ConfirmBesideVideo");
        m_ReviveTapped = BattleAutoPilot::Tap(confirm, 4, !m_Options.quiet);
        std::fflush(stdout);
        return;
    }
    if (driver->m_GameState == BattleLogicController::BattleState::LOSING) return;  // the tap is still on its way
    if (!m_Options.quiet)
        std::printf("battle: revived %d, gold coins %d -> %d\n", driver->m_ReviveCount, m_GoldBefore, inv->goldcoin);
    std::fflush(stdout);
    --m_RevivesLeft;
    m_ReviveTapped = false;
    m_Phase = Phase::Battle;
}

void StageRunner::ReadPanels() {
    // The footer (continue button and ending bar) shows once the count-up,
    // the stars and the eggs are done.
    const std::string win = kWinningPanel;
    if (!ShownAt(win + "/Footer")) return;
    if (!m_Options.quiet) {
        std::string stars;
        for (int i = 0; i < 3; ++i) stars += ShownAt(win + "/Stars/Star" + std::to_string(i)) ? " 1" : " 0";
        std::printf("hud: winning panel exp %s cash %s level %s stars%s\n", TextAt(win + "/ExpGain").c_str(),
                    TextAt(win + "/CashGain").c_str(), TextAt(win + "/Level").c_str(), stars.c_str());
        const std::string end = win + "/Footer/Ending";
        std::printf("hud: ending panel gold %s cash %s, next %s\n", TextAt(end + "/GoldCoins").c_str(),
                    TextAt(end + "/Cash").c_str(), ShownAt(end + "/Next") ? "shown" : "hidden");
        ReportQuickSlots(end);
        std::fflush(stdout);
    }
    Finish(m_SaveCode);
}

void StageRunner::Begin(Inventory& inv) {
    const int32_t id = m_Options.stageId;
    StageInfo* stage = inv.stageInfoRes ? inv.stageInfoRes->getStage(id) : nullptr;
    if (!stage) {
        Refuse("stage " + std::to_string(id) + " is not in the stage table", 2);
        return;
    }
    // The ready panel's start button: the requirement code, then the leader.
    const int32_t code = inv.isStageRequirementPass(stage);
    if (code < 1) {
        Refuse("stage " + std::to_string(id) + " refused: requirement code " + std::to_string(code), 2);
        return;
    }
    const std::shared_ptr<PartyGroup> party = inv.getCurrentPartyGroup();
    if (!party || !party->m_LeaderCharUniqueId || party->m_LeaderCharUniqueId->empty()) {
        Refuse("stage " + std::to_string(id) + " refused: the current party has no leader", 2);
        return;
    }
    for (Inventory::TutorLesson lesson : {Inventory::TutorLesson::FIRST_ENTER_GAME, Inventory::TutorLesson::PARTY_TUTOR}) {
        const size_t i = static_cast<size_t>(lesson);
        if (inv.tutorFlags.size() <= i) inv.tutorFlags.resize(Inventory::TUTOR_LESSON_COUNT, 0);
        inv.tutorFlags[i] = 1;
    }
    inv.IsDirty(true);
    FlurryPluginHelper::LogEvent(FlurryEventEnum::StartStage,
                                 {{FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
                                  {FlurryEventParaEnum::StageType,
                                   engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage->stageType))}});
    // A ladder stage: the ladder screen's fight button prepares the fight.
    std::string why;
    if (stage->stageType == StageType::LadderFight && !LadderReport::Prepare(inv, m_Options.ladderWin, why)) {
        Refuse("stage " + std::to_string(id) + " refused: " + why, 2);
        return;
    }
    inv.battleStageInfo = stage;
    m_LevelName = stage->levelName;
    engine::Random::InitState(m_Options.seed);
    engine::SceneManager::LoadScene(m_LevelName);
    m_Phase = Phase::WaitLevel;
}

void StageRunner::EnterLevel() {
    // The load lands at the end of the frame that asked for it.
    if (engine::SceneManager::GetActiveScene().name() != m_LevelName) {
        Refuse("stage " + std::to_string(m_Options.stageId) + ": its level \"" + m_LevelName +
                   "\" could not be loaded",
               3);
        return;
    }
    // A ladder fight plays itself; its report ends the run.
    if (LadderReport::Attach(*m_ExitCode)) {
        m_Phase = Phase::Done;
        return;
    }
    BattleLogicController* driver = BattleLogicController::findInstance();
    if (!driver) {
        Refuse("stage " + std::to_string(m_Options.stageId) + ": its level \"" + m_LevelName + "\" has no battle driver", 3);
        return;
    }
    m_Driver = driver;
    // Without the HUD the canvas goes at once: destroyed rather than only
    // deactivated, since its panels subscribed to the driver at their
    // creation and an inactive panel called at a win or a boss could not
    // run its routines; destroyed, they leave the driver's events.
    engine::GameObject* hud = engine::UIDriver::Find("/HUD");
    if (hud && !m_Options.hud) {
        hud->SetActive(false);
        engine::Object::DestroyImmediate(hud);
        hud = nullptr;
    }
    m_Hud = hud && hud->activeInHierarchy();
    m_RevivesLeft = m_Hud ? m_Options.revives : 0;
    driver->battleWinEvent.Add({this, &StageRunner::OnBattleWon});
    driver->battleLoseEvent.Add({this, &StageRunner::OnBattleLost});
    // The pilot lives in the stage's scene, with the controls it works.
    BattleAutoPilot* pilot = engine::GameObject::Create("BattleAutoPilot")->AddComponent<BattleAutoPilot>();
    pilot->mode = m_Options.pilot == Pilot::Idle ? BattleAutoPilot::Mode::Idle : BattleAutoPilot::Mode::Attack;
    pilot->lessons = m_Options.lessons;
    pilot->hud = m_Hud;
    pilot->report = !m_Options.quiet;
    engine::GameObject::Create("HudReport")->AddComponent<HudReport>();
    m_Phase = Phase::Battle;
}

void StageRunner::OnPhysicsStep() {
    if (m_Phase != Phase::Battle) return;
    // Every computer-driven unit that joins the battle is watched from then
    // on; a shooter is an enemy whose definition has a ranged skill.
    for (Unit* u : *Unit::livingUnits) {
        if (!m_Watched.insert(u->GetInstanceID()).second) continue;
        const auto* npc = u->gameObject()->GetComponent<NPCAttribCPN>();
        const NPCInfo* info = npc ? npc->npcInfo.Get() : nullptr;
        m_Watch.watch(u, info && !info->skillAttacks.empty());
    }
    m_Watch.step(engine::Time::time(), engine::Time::deltaTime());
}

void StageRunner::PrintWatch() const {
    if (m_Options.quiet) return;
    for (const FightWatch::Stall& st : m_Watch.stalls())
        std::printf("watch: stalled %s (%s) at %.2f s\n", st.unit.c_str(), st.what.c_str(), static_cast<double>(st.at));
    std::printf("watch: stalled units %d\nwatch: attacking %.1f %%\n", m_Watch.stalledUnits(), m_Watch.attackingPercent());
    std::fflush(stdout);
}

void StageRunner::OnAppQuit() {
    if (m_Phase == Phase::Battle || m_Phase == Phase::Revive) PrintWatch();  // the run ended before the result
}

void StageRunner::OnDestroyed() { Unhook(); }

void StageRunner::OnBattleEnded(Result result) {
    if (m_Phase != Phase::Battle && m_Phase != Phase::Revive) return;
    if (result == Result::Lost && m_RevivesLeft > 0 && m_Phase == Phase::Battle) {
        m_Phase = Phase::Revive;  // the revive panel is answered in the next frame
        return;
    }
    m_Result = result;
    Unhook();
    m_Phase = Phase::WaitSave;
}

void StageRunner::Unhook() {
    if (BattleLogicController* driver = m_Driver.Get()) {
        driver->battleWinEvent.Remove({this, &StageRunner::OnBattleWon});
        driver->battleLoseEvent.Remove({this, &StageRunner::OnBattleLost});
    }
    m_Driver = nullptr;
}
