#include "menus/start/UILoadingScene.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/records/PartyGroup.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UILoadingScene)

void UILoadingScene::Reflect(engine::TypeBuilder<UILoadingScene>& type) {
    type.Base<engine::Component>()
        .Field("m_StageReadyPanel", &UILoadingScene::m_StageReadyPanel)
        .Field("m_HintsPanel", &UILoadingScene::m_HintsPanel)
        .Field("m_HintsText", &UILoadingScene::m_HintsText)
        .Field("m_ProgressBar", &UILoadingScene::m_ProgressBar)
        .Field("m_autoStartStageTime", &UILoadingScene::m_autoStartStageTime);
}

namespace {

// Texts of the loading-tip group in the language in use; 0 without a table.
int TipCount() { return TextResLang::GroupTextCount(static_cast<size_t>(TextResGroupEnum::LoadingTips)); }

// Stage kinds whose panel replaces the tip once the first tutorial is done.
bool HasStagePanel(StageType type) {
    return type == StageType::Normal || type == StageType::BossChallenge || type == StageType::TimedBossChallenge;
}

}  // namespace

void UILoadingScene::OnStarted() {
    engine::Time::SetTimeScale(1.0f);
    if (!m_ProgressBar) engine::Log::Error(DescribeForLog() + ": m_ProgressBar is not set; the load runs without a bar");
    ShowStagePanelOrTip();
    SetProgressDisplay(0);
    StartRoutine(UnloadResource());
}

void UILoadingScene::ShowStagePanelOrTip() {
    const Inventory* inv = Inventory::mainInstance();
    const bool lessonZeroDone = inv && !inv->tutorFlags.empty() && inv->tutorFlags[0] != 0;
    if (inv && inv->battleStageInfo && HasStagePanel(inv->battleStageType()) && lessonZeroDone) {
        if (engine::GameObject* panel = m_StageReadyPanel.Get()) panel->SetActive(true);
        return;
    }
    const int count = TipCount();
    if (count < 1) return;
    // As authored, the draw leaves the group's last tip out.
    const int index = engine::Random::Range(0, count - 1);
    if (engine::GameObject* panel = m_HintsPanel.Get()) panel->SetActive(true);
    if (engine::UIText* text = m_HintsText.Get()) text->SetText(TextResLang::get(TextResGroupEnum::LoadingTips, index));
}

void UILoadingScene::SetProgressDisplay(int progress) {
    if (engine::Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(static_cast<float>(progress) / 100.0f);
}

std::string UILoadingScene::NextSceneName() {
    const Inventory* inv = Inventory::mainInstance();
    if (inv && inv->battleStageInfo) return inv->battleStageInfo->levelName;
    if (inv && inv->battleEndLevelName && !inv->battleEndLevelName->empty()) return *inv->battleEndLevelName;
    return MainMenuSceneName;
}

// The stage, its scene and the party the battle driver will read, for a
// walk's reporter (ids only).
void UILoadingScene::ReportHandOver() {
    Inventory* inv = Inventory::mainInstance();
    const StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    if (!stage) return;
    const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup();
    const engine::Text leader = party ? party->m_LeaderCharUniqueId : engine::Text();
    MenuWalkReport::Say("handover: stage " + std::to_string(stage->stageId) + " scene " + stage->levelName + " party " +
                        std::to_string(inv->selectedPartyIndex()) + " leader " + (leader ? *leader : std::string()));
}

engine::Routine UILoadingScene::UnloadResource() {
    float minimum = m_autoStartStageTime;
    if (!(minimum > 0.0f)) {
        engine::Log::Error(DescribeForLog() + ": m_autoStartStageTime must be positive, is " +
                           std::to_string(minimum) + "; loading without a minimum time");
        minimum = 0.0f;
    }
    const float targetStartTime = engine::Time::realtimeSinceStartup() + minimum;
    co_yield engine::Resources::UnloadUnusedAssets();

    const std::string next = NextSceneName();
    ReportHandOver();
    int shown = 0;
    int target = 0;
    std::shared_ptr<engine::SceneLoadOperation> load = engine::SceneManager::LoadSceneAsync(next);
    load->allowSceneActivation = false;
    while (shown < 100) {
        // A held load stops at 0.9; done (a failure) reads 1.
        target = load->progress() >= 0.9f ? 100 : static_cast<int>(load->progress() * 100.0f);
        // One step at the end of each frame (a wait for the end of the frame
        // from the routine phase resumes in the same frame).
        while (shown < target) {
            co_yield engine::WaitForEndOfFrame{};
            shown += target - shown < 21 ? 1 : 20;
            SetProgressDisplay(shown);
        }
        co_yield nullptr;
    }
    const float ahead = targetStartTime - engine::Time::realtimeSinceStartup();
    if (ahead > 0.0f) co_yield engine::WaitForSecondsRealtime{ahead};
    load->allowSceneActivation = true;
    co_yield load;

    // A load that applied replaced this scene and ended the routine with it;
    // here the next scene could not be built.
    if (next == MainMenuSceneName) {
        engine::Log::Error(DescribeForLog() + ": the main menu scene \"" + next +
                           "\" could not be loaded; the loading scene stays");
        co_return;
    }
    engine::Log::Error(DescribeForLog() + ": the next scene \"" + next + "\" could not be loaded; loading \"" +
                       MainMenuSceneName + "\" instead");
    std::shared_ptr<engine::SceneLoadOperation> fallback = engine::SceneManager::LoadSceneAsync(MainMenuSceneName);
    co_yield fallback;
    engine::Log::Error(DescribeForLog() + ": \"" + std::string(MainMenuSceneName) +
                       "\" could not be loaded either; the loading scene stays");
}
