/*
 * Draws one stage as a button and decides what a click on it does. Both setters end in
 * RefreshDisplay, which reads the profile afresh: the requirement check gives locked or playable,
 * and the progress record gives the stars and the next-stage mark. Nothing here listens to the
 * profile, so a change of progress shows only after another redraw. OnButtonClicked repeats the
 * requirement check instead of relying on what was drawn.
 */
#include "menus/stage/UIStageBtn.h"

#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/records/StageProgress.h"

BD_REGISTER_TYPE(UIStageBtn)

void UIStageBtn::Reflect(engine::TypeBuilder<UIStageBtn>& type) {
    type.Base<engine::Component>()
        .Field("m_StageNumber", &UIStageBtn::m_StageNumber)
        .Field("m_ChallengeStageName", &UIStageBtn::m_ChallengeStageName)
        .Field("m_FaceIcon", &UIStageBtn::m_FaceIcon)
        .Field("m_FaceLockedLayer", &UIStageBtn::m_FaceLockedLayer)
        .Field("m_StarLayer", &UIStageBtn::m_StarLayer)
        .Field("m_StarLockedLayer", &UIStageBtn::m_StarLockedLayer)
        .Field("m_StarTextLayer", &UIStageBtn::m_StarTextLayer)
        .Field("m_StarArray", &UIStageBtn::m_StarArray)
        .Field("m_EmptyStar", &UIStageBtn::m_EmptyStar)
        .Field("m_NormalStar", &UIStageBtn::m_NormalStar)
        .Field("m_NextStageLayer", &UIStageBtn::m_NextStageLayer)
        .Field("m_TriggerMenu", &UIStageBtn::m_TriggerMenu)
        .Field("m_IsMiniMode", &UIStageBtn::m_IsMiniMode)
        .Field("m_StageInfo", &UIStageBtn::m_StageInfo)
        .Method("OnButtonClicked", &UIStageBtn::OnButtonClicked)
        .Method("RefreshDisplay", &UIStageBtn::RefreshDisplay);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

void UIStageBtn::miniMode(bool value) {
    m_IsMiniMode = value;
    RefreshDisplay();
}

void UIStageBtn::stageInfo(StageInfo* value) {
    m_StageInfo = engine::Ref<StageInfo>(value);
    RefreshDisplay();
}

// A code above 0 means playable; 0, a negative code, no stage or no profile all mean no.
bool UIStageBtn::isAllowToPlay() const {
    Inventory* inv = Inventory::mainInstance();
    return inv && m_StageInfo && inv->isStageRequirementPass(m_StageInfo.Get()) > 0;
}

void UIStageBtn::RefreshDisplay() {
    StageInfo* stage = m_StageInfo.Get();
    if (!stage) {
        gameObject()->SetActive(false);
        // The mark is cleared so that isNextStage does not go on answering for the former stage.
        // Setting a stage later does not reactivate the object; the owner has to do that.
        m_IsNextStage = false;
        return;
    }
    if (UIFaceIcon* face = m_FaceIcon.Get()) face->SetStageInfo(stage);
    const bool playable = isAllowToPlay();
    // The lock over the face follows playability in both looks, while the compact look hides both
    // star layers.
    Show(m_FaceLockedLayer, !playable);
    Show(m_StarLayer, playable && !m_IsMiniMode);
    Show(m_StarLockedLayer, !playable && !m_IsMiniMode);

    const bool challenge = StageInfo::IsBossChallengeStage(stage) || StageInfo::IsTimedBossChallengeStage(stage);
    if (engine::UIText* number = m_StageNumber.Get()) {
        // Chapter 3 with stage number 5 reads "3 - 5". The text is written for challenges too, but
        // their caption is shown in its place.
        number->SetText(CompositeFormat::Format("{0} - {1}", stage->chapterNameId, stage->chapterStageNumber));
        number->SetColor(stage->DisplayColor());
        number->gameObject()->SetActive(!challenge);
    }
    if (engine::UIText* caption = m_ChallengeStageName.Get()) caption->gameObject()->SetActive(challenge);

    Show(m_StarTextLayer, false);
    const Inventory* inv = Inventory::mainInstance();
    const std::shared_ptr<StageProgress> record = inv ? inv->getStageProcess(stage->stageId) : nullptr;
    int achieved = 0;
    if (record) {
        // Only the number of achieved quests counts, not which ones: with quests 1 and 3 done the
        // sum is 2, so the first two images get the normal star and the third the empty one.
        achieved = int(record->stageQuest1) + int(record->stageQuest2) + int(record->stageQuest3);
        m_IsNextStage = record->winCount == 0;
    } else {
        m_IsNextStage = playable;
    }
    for (size_t i = 0; i < m_StarArray.size(); ++i)
        if (engine::Image* star = m_StarArray[i].Get())
            star->SetSprite(int(i) < achieved ? m_NormalStar.Get() : m_EmptyStar.Get());

    // The images are switched themselves because m_StarLayer depends only on playability and look.
    // A next stage thus shows the caption in place of its stars.
    for (const engine::Ref<engine::Image>& star : m_StarArray)
        if (engine::Image* s = star.Get()) s->gameObject()->SetActive(!m_IsNextStage);
    Show(m_StarTextLayer, m_IsNextStage && !m_IsMiniMode);
    Show(m_NextStageLayer, m_IsNextStage && !m_IsMiniMode);
}

void UIStageBtn::OnButtonClicked() {
    StageInfo* stage = m_StageInfo.Get();
    Inventory* inv = Inventory::mainInstance();
    if (!stage || !inv) return;
    const int32_t code = inv->isStageRequirementPass(stage);
    if (code > 0) {
        if (engine::GameObject* menu = m_TriggerMenu.Get()) {
            // The battle stage is set before the menu is activated, so whatever runs on activation
            // already finds it. Without a bound menu the battle stage is left as it was.
            inv->battleStageInfo = engine::Ref<StageInfo>(stage);
            menu->SetActive(true);
        }
        return;
    }
    // The text goes to whoever listens to the event; for buttons built by UIStageChapterPanel that
    // is its ShowErrorMessagePanel.
    if (code == -6) m_ErrorMsgTrigger.Invoke(TextResLang::get(TextResGroupEnum::Popup, RefusedLowerModeText));
    if (code == -4) m_ErrorMsgTrigger.Invoke(TextResLang::get(TextResGroupEnum::Popup, RefusedStageText));
}
