/*
 * Plays the result of a won battle in two stages. InitData records the level and experience before
 * the win and draws them with the stars already saved. The driver's win event then calls
 * StartWinningAnimation, which builds the reward eggs, shows the panel and starts
 * RewardGainAnimation. That routine counts from the recorded values, compares the saved stars with
 * those on screen, opens the eggs and brings back the continue button. InitData therefore has to
 * run before the rewards reach the profile, or the count would start from the wrong place.
 */
#include "campaign/hud/UIWinningPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/RewardItemReceived.h"
#include "profile/records/StageProgress.h"
#include "shop/widgets/DrawEggEffectSlot.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UIWinningPanel)

void UIWinningPanel::Reflect(engine::TypeBuilder<UIWinningPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ExpGain", &UIWinningPanel::m_ExpGain)
        .Field("m_LevelText", &UIWinningPanel::m_LevelText)
        .Field("m_CashGain", &UIWinningPanel::m_CashGain)
        .Field("m_ExpText", &UIWinningPanel::m_ExpText)
        .Field("m_ExpBar", &UIWinningPanel::m_ExpBar)
        .Field("m_RewardItemGroup", &UIWinningPanel::m_RewardItemGroup)
        .Field("m_ItemTemplate", &UIWinningPanel::m_ItemTemplate)
        .Field("m_DrawEggTemplate", &UIWinningPanel::m_DrawEggTemplate)
        .Field("m_NextBtn", &UIWinningPanel::m_NextBtn)
        .Field("m_StarDetailGroup", &UIWinningPanel::m_StarDetailGroup)
        .Field("m_StarGroup", &UIWinningPanel::m_StarGroup)
        .Field("m_EmptyStar", &UIWinningPanel::m_EmptyStar)
        .Field("m_NormalStar", &UIWinningPanel::m_NormalStar)
        .Field("m_QuestGroup", &UIWinningPanel::m_QuestGroup)
        .Field("m_StageQuestStar", &UIWinningPanel::m_StageQuestStar)
        .Field("m_StageQuestStarGroup", &UIWinningPanel::m_StageQuestStarGroup)
        .Field("m_LevelUpUnlockText", &UIWinningPanel::m_LevelUpUnlockText)
        .Method("InitData", &UIWinningPanel::InitData)
        .Method("StartWinningAnimation", &UIWinningPanel::StartWinningAnimation);
}

namespace {
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
void Put(engine::UIText* text, const std::string& value) {
    if (text) text->SetText(value);
}
void SetStar(engine::Image* image, engine::Sprite* sprite) {
    if (image) image->SetSprite(sprite);
}
// The stage being fought according to the profile, or null without a profile or stage.
StageInfo* BattleStage() {
    Inventory* inv = Inventory::mainInstance();
    return inv ? inv->battleStageInfo.Get() : nullptr;
}
}  // namespace

void UIWinningPanel::OnCreated() {
    m_BattleLogic = BattleLogicController::findInstance();
    if (BattleLogicController* d = m_BattleLogic.Get()) {
        d->battleWinEvent.Add(engine::Delegate<void()>(this, &UIWinningPanel::StartWinningAnimation));
        // Kept apart from the public m_BattleLogic, so that OnDestroyed leaves the same driver
        // that was joined here even if the other reference changes.
        m_Subscribed = d;
    }
}

void UIWinningPanel::OnDestroyed() {
    if (BattleLogicController* d = m_Subscribed.Get())
        d->battleWinEvent.Remove(engine::Delegate<void()>(this, &UIWinningPanel::StartWinningAnimation));
    m_Subscribed = nullptr;
}

void UIWinningPanel::OnStarted() {
    // Filled while still active, then hidden; StartWinningAnimation makes it visible again.
    InitData();
    gameObject()->SetActive(false);
}

// Draws one step of the count. With exp 50.7 and need 200 the text reads 50/200 and the bar stands
// at about a quarter; exp above need still gives a full bar.
void UIWinningPanel::ShowExp(int32_t level, double exp, int32_t need) {
    Put(m_LevelText.Get(), std::to_string(level));
    // A level that needs nothing is full rather than a division by zero.
    const double fill = need > 0 ? std::clamp(exp / need, 0.0, 1.0) : 1.0;
    if (engine::Image* bar = m_ExpBar.Get()) bar->SetFillAmount(static_cast<float>(fill));
    Put(m_ExpText.Get(), std::to_string(static_cast<int64_t>(exp)) + "/" + std::to_string(need));
}

void UIWinningPanel::InitData() {
    engine::StepProfile::Scope hud(engine::StepProfile::Hud);
    Inventory* inv = Inventory::mainInstance();
    m_StageStartLevel = inv ? inv->kingLevel : 0;
    m_StageStartExp = inv ? inv->exp : 0;
    m_StageRewardExp = 0;
    Put(m_CashGain.Get(), "0");
    Put(m_ExpGain.Get(), "0");
    ShowExp(m_StageStartLevel, m_StageStartExp, CharAttrib::GetLevelUpRequireExp(m_StageStartLevel));
    // Everything goes back to unearned first, because the returns below leave the stars as they
    // are at that point.
    for (UIStageQuestGroup& line : m_QuestGroup) SetStar(line.m_StarImage.Get(), m_EmptyStar.Get());
    for (const engine::Ref<engine::Image>& star : m_StageQuestStar) Show(star.Get(), false);

    StageInfo* stage = BattleStage();
    if (!stage || stage->stageType != StageType::Normal || stage->stageStarArray.empty()) {
        Show(m_StarDetailGroup.Get(), false);
        Show(m_StarGroup.Get(), false);
        return;
    }
    Show(m_StarDetailGroup.Get(), true);
    Show(m_StarGroup.Get(), true);
    for (size_t i = 0; i < m_QuestGroup.size(); ++i) {
        UIStageQuestGroup& line = m_QuestGroup[i];
        // Lines beyond the stage's own conditions are hidden: with two conditions and three lines,
        // the third disappears.
        const bool shown = i < stage->stageStarArray.size();
        if (shown) {
            SetStar(line.m_StarImage.Get(), m_EmptyStar.Get());
            Put(line.m_QuestDesc.Get(), stage->stageStarArray[i].DisplayName());
        }
        Show(line.m_StarImage.Get(), shown);
        Show(line.m_QuestDesc.Get(), shown);
        if (i < m_StageQuestStarGroup.size()) Show(m_StageQuestStarGroup[i].Get(), shown);
    }
    std::shared_ptr<StageProgress> progress = inv ? inv->getStageProcess(stage->stageId) : nullptr;
    // With no saved progress the stars stay empty, as reset above.
    if (!progress) return;
    const bool earned[3] = {progress->stageQuest1, progress->stageQuest2, progress->stageQuest3};
    for (size_t i = 0; i < 3; ++i) {
        if (!earned[i]) continue;
        if (i < m_StageQuestStar.size()) Show(m_StageQuestStar[i].Get(), true);
        if (i < m_QuestGroup.size()) SetStar(m_QuestGroup[i].m_StarImage.Get(), m_NormalStar.Get());
    }
}

void UIWinningPanel::StartWinningAnimation() {
    engine::StepProfile::Scope hud(engine::StepProfile::Hud);
    BattleLogicController* d = m_BattleLogic.Get();
    if (!d) return;
    StageInfo* stage = BattleStage();
    // Without a stage the win is treated as a normal one.
    const StageType type = stage ? stage->stageType : StageType::Normal;
    if (type == StageType::FriendChallenge || type == StageType::CharacterDemonstration ||
        type == StageType::WorldBossChallenge)
        return;
    m_StageRewardExp = d->m_ExpGain;
    DrawEggEffectSlot* eggTemplate = m_DrawEggTemplate.Get();
    UIInvItemSlot* itemTemplate = m_ItemTemplate.Get();
    engine::Transform* group = m_RewardItemGroup.Get();
    // Eggs need both templates, the parent and a reward list; if one is missing, the rest of the
    // panel still plays.
    if (d->m_RewardItemReceived && eggTemplate && itemTemplate && group) {
        const engine::Vector3 scale = itemTemplate->transform()->localScale();
        for (const std::shared_ptr<RewardItemReceived>& entry : *d->m_RewardItemReceived) {
            if (!entry) continue;
            DrawEggEffectSlot* egg = engine::Instantiate(eggTemplate, group);
            // The item template's scale goes on the egg as well as on the item inside it.
            egg->transform()->SetLocalScale(scale);
            UIInvItemSlot* item = engine::Instantiate(itemTemplate, egg->transform());
            egg->m_InvItem = item;
            item->transform()->SetLocalScale(scale);
            item->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
            item->SetItemInfo(entry->ConvertToResourceData(), true);
            // The item starts hidden inside its visible egg, which holds it through m_InvItem.
            item->gameObject()->SetActive(false);
            egg->gameObject()->SetActive(true);
        }
    }
    Put(m_CashGain.Get(), std::to_string(d->m_CashGain));
    Put(m_ExpGain.Get(), std::to_string(d->m_ExpGain));
    Show(m_NextBtn.Get(), false);
    Show(m_LevelUpUnlockText.Get(), false);
    // The panel is made active before the routine starts, and the eggs are already in the group by
    // then, since the routine finds them there through Eggs.
    gameObject()->SetActive(true);
    StartRoutine(RewardGainAnimation());
}

// Collects the eggs afresh from the group's children on each call, skipping children without an
// egg component. An empty result means no group or no rewards.
std::vector<engine::Ref<DrawEggEffectSlot>> UIWinningPanel::Eggs() const {
    std::vector<engine::Ref<DrawEggEffectSlot>> eggs;
    engine::Transform* group = m_RewardItemGroup.Get();
    if (!group) return eggs;
    for (size_t i = 0; i < group->childCount(); ++i)
        if (auto* egg = group->GetChild(i)->gameObject()->GetComponent<DrawEggEffectSlot>()) eggs.push_back(egg);
    return eggs;
}

// Runs the steps strictly in turn: experience, stars, eggs, unlock text, continue button. Each
// timing scope sits in a block that closes before a yield, so suspended time is not counted.
engine::Routine UIWinningPanel::RewardGainAnimation() {
    co_yield engine::WaitForSeconds{START_WAIT_SECONDS};

    const int32_t reward = m_StageRewardExp;
    // Half the reward per second, cut to a whole number: 101 gives 50, so the count takes about
    // two seconds. A reward of 1 would give 0 and never finish, hence the minimum of 1.
    const double rate = std::max<int32_t>(1, static_cast<int32_t>(reward * 0.5));
    int32_t level = m_StageStartLevel;
    // An offset rather than a running total: the experience on display is consumed + shownExp. It
    // turns negative after a level-up, when part of the reward has gone into the earlier level.
    double shownExp = m_StageStartExp;
    int32_t need = CharAttrib::GetLevelUpRequireExp(level);
    double consumed = 0;
    {
        engine::StepProfile::Scope hud(engine::StepProfile::Hud);
        for (const engine::Ref<DrawEggEffectSlot>& egg : Eggs()) egg->Prepare(EGG_PREPARE_MODE);
    }
    // A reward of 0 skips the loop, leaving the bar as InitData drew it.
    while (consumed < reward) {
        {
            engine::StepProfile::Scope hud(engine::StepProfile::Hud);
            // The clamp makes the last step land exactly on reward, which the exit test below
            // relies on.
            consumed = std::clamp(consumed + rate * engine::Time::deltaTime(), 0.0, static_cast<double>(reward));
            if (consumed + shownExp >= need) {
                ++level;
                const int32_t length = static_cast<int32_t>(CharAttrib::expTable->size());
                if (level < length) {
                    // Starting at 80 of 100 with a reward of 50, the level fills at consumed 20;
                    // shownExp becomes -20, so the new level starts from 0 and ends at 30.
                    shownExp -= need;
                    need = CharAttrib::GetLevelUpRequireExp(level);
                } else {
                    // The table's end: the last level with a full bar.
                    level = std::max(0, length - 1);
                    consumed = reward;
                    // Chosen so that consumed + shownExp equals need: with need 500 and reward 300
                    // it is 200, and ShowExp draws 500/500. Setting consumed to reward ends the
                    // loop.
                    shownExp = static_cast<double>(need) - reward;
                }
            }
            ShowExp(level, consumed + shownExp, need);
        }
        if (consumed >= reward) break;
        co_yield nullptr;
    }

    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = BattleStage();
    // Progress is read again here, so stars saved since InitData show up as differences from what
    // is on screen.
    std::shared_ptr<StageProgress> progress = inv && stage ? inv->getStageProcess(stage->stageId) : nullptr;
    if (progress && m_StageQuestStar.size() == 3) {
        const bool earned[3] = {progress->stageQuest1, progress->stageQuest2, progress->stageQuest3};
        for (size_t i = 0; i < 3; ++i) {
            engine::Image* star = m_StageQuestStar[i].Get();
            // Only a star whose state changes costs a wait. The quest line's small star below is
            // updated either way, even when the big star is missing.
            if (star && Shown(star) != earned[i]) {
                Show(star, earned[i]);
                co_yield engine::WaitForSeconds{STAR_WAIT_SECONDS};
            }
            if (earned[i] && i < m_QuestGroup.size()) SetStar(m_QuestGroup[i].m_StarImage.Get(), m_NormalStar.Get());
        }
    }

    // Refs: an egg may be gone after a wait.
    for (const engine::Ref<DrawEggEffectSlot>& egg : Eggs()) {
        if (!egg) continue;
        egg->Animate();
        co_yield engine::WaitForSeconds{EGG_WAIT_SECONDS};
    }

    engine::UIText* unlock = m_LevelUpUnlockText.Get();
    int32_t textIndex = 0;
    // Compares the level before the win with the one reached: 8 to 10 picks the first text, 12 to
    // 20 the second, 10 to 15 none. A jump from 9 to 20 meets both conditions and shows the first
    // text alone.
    if (m_StageStartLevel <= 9 && level >= 10) {
        textIndex = 155;
    } else if (m_StageStartLevel <= 19 && level >= 20) {
        textIndex = 156;
    }
    if (textIndex != 0 && unlock) {
        unlock->SetText(TextResLang::get(TextResGroupEnum::UIText, textIndex));
        unlock->gameObject()->SetActive(true);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(unlock->transform())) {
            // The position from the layout is where the slide ends; just x is moved away, so the
            // text travels horizontally. Without a RectTransform the text simply appears in place.
            const engine::Vector2 rest = rect->anchoredPosition();
            rect->SetAnchoredPosition(engine::Vector2(UNLOCK_TEXT_START_X, rest.y));
            // Held as a reference because the object may be destroyed between frames; both the
            // loop and the final placement test it.
            engine::Ref<engine::RectTransform> moving = rect;
            while (moving && moving->anchoredPosition().x - rest.x > 0.01f) {
                {
                    engine::StepProfile::Scope hud(engine::StepProfile::Hud);
                    // Each frame covers a share of the remaining distance: at 0.02 s that is a
                    // fifth, so from 1200 towards 0 it goes to 960, then 768. It slows as it nears
                    // the end, so the loop stops within 0.01 and the line after it sets the exact
                    // position.
                    moving->SetAnchoredPosition(
                        engine::Vector2::Lerp(moving->anchoredPosition(), rest, 10 * engine::Time::unscaledDeltaTime()));
                }
                co_yield nullptr;
            }
            if (moving) moving->SetAnchoredPosition(rest);
        }
    }
    // StartWinningAnimation hid this button; it returns after all the waits above.
    Show(m_NextBtn.Get(), true);
}
