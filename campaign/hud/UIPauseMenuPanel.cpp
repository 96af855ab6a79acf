/*
 * Fills the pause menu from the current stage and the saved progress for its id. OnStarted sets
 * the debug group once and calls RefreshDetail, which is also registered by name and can be run
 * again, as it rewrites what it shows. Stars are written in two passes: first all empty for the
 * visible lines, then by the saved results.
 */
#include "campaign/hud/UIPauseMenuPanel.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/StageProgress.h"

BD_REGISTER_TYPE(UIPauseMenuPanel)
BD_REGISTER_TYPE(UIPauseMenuPanel::UIStageQuestGroup)

void UIPauseMenuPanel::UIStageQuestGroup::Reflect(engine::TypeBuilder<UIStageQuestGroup>& type) {
    type.Field("m_StarImage", &UIStageQuestGroup::m_StarImage).Field("m_QuestDesc", &UIStageQuestGroup::m_QuestDesc);
}

void UIPauseMenuPanel::Reflect(engine::TypeBuilder<UIPauseMenuPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_StageNumber", &UIPauseMenuPanel::m_StageNumber)
        .Field("m_EmptyStar", &UIPauseMenuPanel::m_EmptyStar)
        .Field("m_NormalStar", &UIPauseMenuPanel::m_NormalStar)
        .Field("m_QuestGroup", &UIPauseMenuPanel::m_QuestGroup)
        .Field("m_DebugGroup", &UIPauseMenuPanel::m_DebugGroup)
        .Method("RefreshDetail", &UIPauseMenuPanel::RefreshDetail);
}

void UIPauseMenuPanel::OnStarted() {
    if (engine::GameObject* debug = m_DebugGroup.Get())
        debug->SetActive(GameConfig::GameBuildTarget == GameConfig::BuildTarget::DEBUG);
    RefreshDetail();
}

namespace {
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void SetStar(engine::Image* image, engine::Sprite* sprite) {
    if (image) image->SetSprite(sprite);
}
}  // namespace

void UIPauseMenuPanel::RefreshDetail() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    // Without a stage the widgets keep whatever they showed before.
    if (!stage) return;
    if (engine::UIText* name = m_StageNumber.Get()) {
        name->SetText(stage->DisplayName());
        name->SetColor(stage->DisplayColor());
    }
    const bool normal = stage->stageType == StageType::Normal;
    for (size_t i = 0; i < m_QuestGroup.size(); ++i) {
        UIStageQuestGroup& group = m_QuestGroup[i];
        // A line needs a matching entry in the stage's star array: with three lines and two
        // entries, the line at index 2 is hidden.
        const bool shown = normal && i < stage->stageStarArray.size();
        if (shown) {
            SetStar(group.m_StarImage.Get(), m_EmptyStar.Get());
            if (engine::UIText* desc = group.m_QuestDesc.Get()) desc->SetText(stage->stageStarArray[i].DisplayName());
        }
        Show(group.m_StarImage.Get(), shown);
        Show(group.m_QuestDesc.Get(), shown);
    }
    std::shared_ptr<StageProgress> progress = inv->getStageProcess(stage->stageId);
    // With no saved progress the empty stars from the loop above stand. The size test protects the
    // fixed indexes 0 to 2 used below, so a panel with fewer than three lines shows no earned
    // stars.
    if (!progress || m_QuestGroup.size() <= 2) return;
    const bool earned[3] = {progress->stageQuest1, progress->stageQuest2, progress->stageQuest3};
    // Saved results of true, false, true give a normal, an empty and a normal star.
    for (size_t i = 0; i < 3; ++i)
        SetStar(m_QuestGroup[i].m_StarImage.Get(), earned[i] ? m_NormalStar.Get() : m_EmptyStar.Get());
}
