/*
 * Ties the battle lessons and the autopilot to a run of the game. InstallLessons sets the lesson
 * switch, turns lesson notices into lines kept in a shared buffer, and returns the flush that
 * prints them later. The other two functions both create a BattleAutoPilot: StartWalkPilot on
 * request, in the running battle, and InstallScriptPilot from a listener, for each loaded scene
 * that has a battle driver. The listeners stay installed, so each install function should be
 * called once per run.
 */
#include "LessonLines.h"

#include <memory>
#include <vector>

#include "BattleAutoPilot.h"
#include "WalkFightWatch.h"
#include "campaign/driver/BattleLogicController.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/UIDriver.h"
#include "menus/start/UISceneStartPage.h"
#include "profile/defs/StageInfo.h"
#include "tutorial/core/UITutorSystem.h"

namespace {

// The stage a player without the first lesson is sent to (the tutorial level).
constexpr int32_t kTutorStageId = 606;

}  // namespace

std::function<void()> InstallLessons(bool on, const std::function<void(const std::string&)>& print) {
    *UITutorSystem::LessonsOff = !on;
    // Shared by the notice listener and the returned flush, which both run after this function has
    // returned; a plain local would be gone by then.
    auto pending = std::make_shared<std::vector<std::string>>();
    UITutorSystem::LessonWatch->Add([pending](const UITutorSystem::LessonNotice& n) {
        using K = UITutorSystem::LessonNotice::Kind;
        std::string line = "tutor: ";
        if (n.kind == K::Start) {
            line += n.lesson + " start";
        } else if (n.kind == K::Step) {
            // A step with text id 12 that waits on no copy reads "tutor: step 12 -".
            line += "step " + std::to_string(n.textId) + " " + (n.copy ? BattleAutoPilot::PathOf(n.copy) : "-");
        } else {
            line += n.lesson + " end";
            if (n.flags.empty()) line += " -";
            for (const std::string& f : n.flags) line += " " + f;
        }
        pending->push_back(line);
    });
    if (on) {
        engine::SceneManager::AddSceneLoadedListener([](engine::Scene scene, engine::LoadSceneMode) {
            for (engine::GameObject* root : scene.GetRootGameObjects()) {
                auto* page = root->GetComponentInChildren<UISceneStartPage>(true);
                if (!page) continue;
                auto* stages = engine::Resources::Load<StageInfoRes>("Data/StageInfoRes");
                StageInfo* stage = stages ? stages->getStage(kTutorStageId) : nullptr;
                if (!stage) engine::Log::Error("no tutorial stage " + std::to_string(kTutorStageId) + " in the stage table");
                // If the table or the stage is missing, the error above is logged and the page
                // gets an empty Ref.
                page->m_TutorStage = engine::Ref<StageInfo>(stage);
            }
        });
    }
    return [pending, print] {
        // The lines leave the buffer before any is printed, so a notice raised during printing
        // goes into the emptied buffer and waits for the next flush, instead of changing the
        // vector being walked.
        const std::vector<std::string> lines = std::move(*pending);
        pending->clear();
        for (const std::string& line : lines) print(line);
    };
}

namespace {

// The scene's autopilot, or none.
BattleAutoPilot* PilotOf(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* pilot = root->GetComponentInChildren<BattleAutoPilot>(true)) return pilot;
    return nullptr;
}

}  // namespace

bool StartWalkPilot(bool lessons, std::string& why) {
    // A pilot already in the scene counts as success, so repeating the step never makes a second
    // one.
    if (PilotOf(engine::SceneManager::GetActiveScene())) return true;
    const engine::GameObject* stick = engine::UIDriver::Find(BattleAutoPilot::STICK_PATH);
    if (!stick || !stick->activeInHierarchy()) {
        why = std::string("the battle's stick (") + BattleAutoPilot::STICK_PATH + ") is not shown";
        return false;
    }
    auto* pilot = engine::GameObject::Create("BattleAutoPilot")->AddComponent<BattleAutoPilot>();
    pilot->hud = true;
    pilot->report = false;
    pilot->lessons = lessons;
    return true;
}

void InstallScriptPilot(bool attack, bool lessons) {
    // The flags are captured by value because the listener outlives this call.
    engine::SceneManager::AddSceneLoadedListener([attack, lessons](engine::Scene scene, engine::LoadSceneMode) {
        bool driver = false;
        bool hud = false;
        // The scan covers all roots before a pilot is made, since the HUD may come after the
        // driver in the list.
        for (engine::GameObject* root : scene.GetRootGameObjects()) {
            if (root->GetName() == "BattleLogicController" && root->GetComponent<BattleLogicController>()) driver = true;
            if (root->GetName() == "HUD" && root->activeSelf()) hud = true;
        }
        if (!driver) return;
        // Made during the loaded notice, the object lands in the new scene.
        auto* pilot = engine::GameObject::Create("BattleAutoPilot")->AddComponent<BattleAutoPilot>();
        pilot->mode = attack ? BattleAutoPilot::Mode::Attack : BattleAutoPilot::Mode::Idle;
        pilot->hud = hud;
        pilot->report = false;
        pilot->lessons = lessons;
        pilot->gameObject()->AddComponent<WalkFightWatch>();  // its lines when the scene goes
    });
}
