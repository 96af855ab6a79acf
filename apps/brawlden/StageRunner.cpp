#include "StageRunner.h"

#include <cstdio>
#include <string>

#include "BattleAutoPilot.h"
#include "HudReport.h"
#include "LadderReport.h"
#include "apps/brawlden/script/SaveReader.h"
#include "campaign/driver/BattleLogicController.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "profile/Inventory.h"
#include "profile/defs/NPCInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/PartyGroup.h"
#include "profile/services/FlurryPluginHelper.h"

BD_REGISTER_TYPE(StageRunner)

void StageRunner::Reflect(engine::TypeBuilder<StageRunner>& type) { type.Base<engine::Component>(); }

StageRunner* StageRunner::Start(const Options& options, int& exitCode) {
    exitCode = 5;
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
            if (!m_Options.quiet) std::printf("%s\n", reader.StageLine(m_Options.stageId).c_str());
            std::fflush(stdout);
            *m_ExitCode = reader.loaded() ? 0 : 5;  // a result that cannot be read back is none
            m_Phase = Phase::Done;
            engine::Application::Quit();
            return;
        }
        default:
            return;
    }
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
    driver->battleWinEvent.Add({this, &StageRunner::OnBattleWon});
    driver->battleLoseEvent.Add({this, &StageRunner::OnBattleLost});
    // The pilot lives in the stage's scene, with the controls it works.
    BattleAutoPilot* pilot = engine::GameObject::Create("BattleAutoPilot")->AddComponent<BattleAutoPilot>();
    pilot->mode = m_Options.pilot == Pilot::Idle ? BattleAutoPilot::Mode::Idle : BattleAutoPilot::Mode::Attack;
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
    if (m_Phase == Phase::Battle) PrintWatch();  // the run ended before the result
}

void StageRunner::OnDestroyed() { Unhook(); }

void StageRunner::OnBattleEnded(Result result) {
    if (m_Phase != Phase::Battle) return;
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
