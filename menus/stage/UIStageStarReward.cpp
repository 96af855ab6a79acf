/*
 * Works out which star reward of a chapter and mode comes next, shows the progress toward it and
 * hands a claimed reward to an egg presentation. SetInfo stores the chapter and mode, then
 * ReloadDisplay recounts from the profile and leaves its result in m_RewardIndex and in the claim
 * button's interactable state. GetReward relies on both, so a reload has to come before a claim;
 * it reloads again after a grant. The panel reuses one prize slot and runs the egg and its sounds
 * in a routine.
 */
#include "menus/stage/UIStageStarReward.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "fx/sfx/AudioSFXControl.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/ResourceData.h"
#include "profile/records/RewardItemReceived.h"
#include "profile/records/StageProgress.h"

BD_REGISTER_TYPE(UIStageChapterRewardPanel)
BD_REGISTER_TYPE(UIStageStarReward)

void UIStageChapterRewardPanel::Reflect(engine::TypeBuilder<UIStageChapterRewardPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_EggSlot", &UIStageChapterRewardPanel::m_EggSlot)
        .Field("m_EggStartSound", &UIStageChapterRewardPanel::m_EggStartSound)
        .Field("m_EggBreakSound", &UIStageChapterRewardPanel::m_EggBreakSound)
        .Field("m_RewardItemSlot", &UIStageChapterRewardPanel::m_RewardItemSlot)
        .Method("Hide", &UIStageChapterRewardPanel::Hide);
}

void UIStageStarReward::Reflect(engine::TypeBuilder<UIStageStarReward>& type) {
    // m_RewardIndex is left out because ReloadDisplay derives it anew on every call.
    type.Base<engine::Component>()
        .Field("m_ChapterRewardBase", &UIStageStarReward::m_ChapterRewardBase)
        .Field("m_ChapterRewardGetBtn", &UIStageStarReward::m_ChapterRewardGetBtn)
        .Field("m_ChapterRewardGetBtnFX", &UIStageStarReward::m_ChapterRewardGetBtnFX)
        .Field("m_ChapterRewardNextStarCount", &UIStageStarReward::m_ChapterRewardNextStarCount)
        .Field("m_ChapterRewardProgressBar", &UIStageStarReward::m_ChapterRewardProgressBar)
        .Field("m_ChapterRewardCrystalCount", &UIStageStarReward::m_ChapterRewardCrystalCount)
        .Field("m_EvilRewardPanel", &UIStageStarReward::m_EvilRewardPanel)
        .Field("m_ChapterId", &UIStageStarReward::m_ChapterId)
        .Field("m_HardMode", &UIStageStarReward::m_HardMode)
        .Method("ReloadDisplay", &UIStageStarReward::ReloadDisplay)
        .Method("GetReward", &UIStageStarReward::GetReward);
}

void UIStageStarReward::SetInfo(int32_t chapterId, int32_t hardMode) {
    m_ChapterId = chapterId;
    m_HardMode = hardMode;
    ReloadDisplay();
}

void UIStageStarReward::ReloadDisplay() {
    engine::Button* claim = m_ChapterRewardGetBtn.Get();
    if (claim) claim->SetInteractable(false);
    // Without a chapter this 0 stays: the row remains visible while the button is off.
    m_RewardIndex = 0;
    Inventory* inv = Inventory::mainInstance();
    const ChapterInfo* chapter = inv && inv->chapterInfoRes ? inv->chapterInfoRes->getChapter(m_ChapterId) : nullptr;
    if (chapter) {
        int total = 0;
        int stars = 0;
        for (const ChapterInfo::ChapterModeGroup& group : chapter->stageModeArray) {
            if (group.hardMode != m_HardMode) continue;
            for (const engine::Ref<StageInfo>& entry : group.stageInfoArray) {
                const StageInfo* stage = entry.Get();
                if (!stage) continue;
                total += std::max<int>(3, int(stage->stageStarArray.size()));
                // A stage without a record still raises the total but adds no stars.
                if (const std::shared_ptr<StageProgress> record = inv->getStageProcess(stage->stageId))
                    stars += int(record->stageQuest1) + int(record->stageQuest2) + int(record->stageQuest3);
            }
        }
        const std::shared_ptr<ChapterProgress> progress = inv->getChapterProcess(m_ChapterId);
        // -1 survives the loop only if every reward is reached and taken, which hides the row.
        // Without a record the loop stops at k = 0.
        if (progress) m_RewardIndex = -1;
        // Example: total 30 and 14 stars with the first reward taken. k = 0 (threshold 10) is
        // reached but taken, so it is passed over; k = 1 shows 14/20, fills the bar to 0.7 and
        // stops with the button off.
        for (int k = 0; k < RewardCount; ++k) {
            // Multiplying before dividing matters: a total of 10 gives 3, 6 and 10, while (k + 1)
            // / 3 on its own would give 0, 0 and 1.
            const int threshold = total * (k + 1) / 3;
            if (engine::UIText* count = m_ChapterRewardNextStarCount.Get())
                count->SetText(std::to_string(std::min(stars, threshold)) + "/" + std::to_string(threshold));
            // A threshold of 0 is reached (0 / 0 would leave the bar undefined).
            const float fill = threshold > 0 ? std::clamp(float(stars) / float(threshold), 0.0f, 1.0f) : 1.0f;
            if (engine::Image* bar = m_ChapterRewardProgressBar.Get()) bar->SetFillAmount(fill);
            const bool claimable = !progress || progress->CanGetChapterReward(m_HardMode, k);
            if (stars >= threshold) {
                if (!claimable) continue;
                if (claim) claim->SetInteractable(true);
                m_RewardIndex = k;
                break;
            }
            m_RewardIndex = k;
            break;
        }
        if (m_RewardIndex >= 0)
            if (const std::shared_ptr<RewardItemRec> reward = chapter->GetRewardItem(m_HardMode, m_RewardIndex))
                if (engine::UIText* qty = m_ChapterRewardCrystalCount.Get()) qty->SetText(std::to_string(reward->qtyMin));
    }
    // The button is read back so that the effect follows it; with no button the effect stays off.
    const bool claimable = claim && claim->interactable();
    if (engine::GameObject* base = m_ChapterRewardBase.Get()) base->SetActive(m_RewardIndex >= 0);
    if (engine::GameObject* fx = m_ChapterRewardGetBtnFX.Get()) fx->SetActive(claimable);
}

void UIStageStarReward::GetReward() {
    engine::Button* claim = m_ChapterRewardGetBtn.Get();
    Inventory* inv = Inventory::mainInstance();
    if (!claim || !claim->interactable() || !inv) return;
    const std::shared_ptr<RewardItemReceived> received = inv->gainChapterReward(m_ChapterId, m_HardMode, m_RewardIndex);
    if (!received) return;
    // This runs before ReloadDisplay, which may move m_RewardIndex on to the next reward.
    if (UIStageChapterRewardPanel* panel = m_EvilRewardPanel.Get())
        panel->SetDisplayResource(received->ConvertToResourceData(), m_RewardIndex);
    ReloadDisplay();
}

void UIStageChapterRewardPanel::SetDisplayResource(const std::shared_ptr<ResourceData>& resource, int /*index*/) {
    gameObject()->SetActive(true);
    DrawEggEffectSlot* egg = m_EggSlot.Get();
    if (!egg) return;
    egg->SetBallType(0);
    // The first call clones the egg's own item as a template and points the egg at the clone.
    // Later calls find m_RewardItemSlot set and refill that slot instead of stacking up new ones.
    if (!m_RewardItemSlot && egg->m_InvItem) {
        UIInvItemSlot* tmpl = egg->m_InvItem.Get();
        UIInvItemSlot* slot = engine::Instantiate(tmpl, egg->transform());
        slot->transform()->SetLocalScale(tmpl->transform()->localScale());
        slot->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
        if (auto* rect = dynamic_cast<engine::RectTransform*>(slot->transform())) rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
        m_RewardItemSlot = engine::Ref<UIInvItemSlot>(slot);
        egg->m_InvItem = m_RewardItemSlot;
    }
    if (UIInvItemSlot* slot = m_RewardItemSlot.Get()) {
        slot->SetItemInfo(resource, true);
        // The slot is filled but inactive when PlayEgg starts, so the prize does not show ahead of
        // the opening.
        slot->gameObject()->SetActive(false);
    }
    StartRoutine(PlayEgg());
}

engine::Routine UIStageChapterRewardPanel::PlayEgg() {
    if (DrawEggEffectSlot* egg = m_EggSlot.Get()) {
        egg->Prepare(DrawEggEffectSlot::LongOpenMode);
        egg->Animate();
    }
    AudioSFXControl::Instance()->PlaySFX(m_EggStartSound.Get());
    // The wait suspends only this routine; GetReward goes on to refresh the box meanwhile.
    co_yield engine::WaitForSeconds{BreakSoundDelay};
    AudioSFXControl::Instance()->PlaySFX(m_EggBreakSound.Get());
}
