/*
 * Fills and drives the panel shown before a battle, working from the profile's battle stage.
 * RefreshDetails is the full redraw: it sets title and quest rows, calls the party, guest and
 * reward parts, and starts the routine that swaps the boss model. While the panel is enabled,
 * profile events call those three parts alone, so a change of party or guest does not reload the
 * boss. The boss record, its loaded flag and the model reference are shared by CreateBossModel and
 * the teardown methods, and must change together so that resources are released once. StartStage
 * checks the requirement and the leader before it loads the battle's loading scene.
 */
#include "menus/stage/UIStageReadyPanel.h"

#include "menus/stage/BossModelRoutine.h"

#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/RewardItemReceived.h"
#include "profile/records/StageProgress.h"
#include "profile/services/FlurryPluginHelper.h"
#include "shop/popups/UITokenEventPanelBase.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIStageReadyPanel::UIStageQuestGroup)
BD_REGISTER_TYPE(UIStageReadyPanel)

void UIStageReadyPanel::UIStageQuestGroup::Reflect(engine::TypeBuilder<UIStageQuestGroup>& type) {
    type.Field("m_StarImage", &UIStageQuestGroup::m_StarImage).Field("m_QuestDesc", &UIStageQuestGroup::m_QuestDesc);
}

void UIStageReadyPanel::Reflect(engine::TypeBuilder<UIStageReadyPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_StageName", &UIStageReadyPanel::m_StageName)
        .Field("m_PassedIndicator", &UIStageReadyPanel::m_PassedIndicator)
        .Field("m_PartyLeaderIcon", &UIStageReadyPanel::m_PartyLeaderIcon)
        .Field("m_PartyIndexImage", &UIStageReadyPanel::m_PartyIndexImage)
        .Field("m_PartyIndexSprite", &UIStageReadyPanel::m_PartyIndexSprite)
        .Field("m_GuestIcon", &UIStageReadyPanel::m_GuestIcon)
        .Field("m_GuestVIPFlash", &UIStageReadyPanel::m_GuestVIPFlash)
        .Field("m_VIPHints", &UIStageReadyPanel::m_VIPHints)
        .Field("m_RewardExp", &UIStageReadyPanel::m_RewardExp)
        .Field("m_RewardCash", &UIStageReadyPanel::m_RewardCash)
        .Field("m_RewardItemGroup", &UIStageReadyPanel::m_RewardItemGroup)
        .Field("m_ItemTemplate", &UIStageReadyPanel::m_ItemTemplate)
        .Field("m_PlayerUnitTemplate", &UIStageReadyPanel::m_PlayerUnitTemplate)
        .Field("m_BossType", &UIStageReadyPanel::m_BossType)
        .Field("m_BossModelBase", &UIStageReadyPanel::m_BossModelBase)
        .Field("m_BossName", &UIStageReadyPanel::m_BossName)
        .Field("m_RewardItemTitleText", &UIStageReadyPanel::m_RewardItemTitleText)
        .Field("m_EmptyStar", &UIStageReadyPanel::m_EmptyStar)
        .Field("m_NormalStar", &UIStageReadyPanel::m_NormalStar)
        .Field("m_QuestGroup", &UIStageReadyPanel::m_QuestGroup)
        .Method("RefreshDetails", &UIStageReadyPanel::RefreshDetails)
        .Method("OnBattleGuestPressed", &UIStageReadyPanel::OnBattleGuestPressed)
        .Method("OnClosePressed", &UIStageReadyPanel::OnClosePressed)
        .Method("Hide", &UIStageReadyPanel::Hide)
        .Method("StartStage", &UIStageReadyPanel::StartStage);
}

namespace {

// Accepts null, so callers can pass widgets the scene has left unset.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Two reward entries that show as one slot: the same counted resource, or
// the same item (entries without an item alike).
bool SameSlot(const RewardItemRec& a, const RewardItemRec& b) {
    // NONE is kept out of the type test, since it says nothing about which item an entry gives;
    // such entries are told apart by the item below.
    if (a.resourceType != QuantityResourceEnum::NONE && a.resourceType == b.resourceType) return true;
    return a.itemInfo.Get() == b.itemInfo.Get();
}

}  // namespace

// The handlers are added even without a battle stage, while the open mark is set only with one.
void UIStageReadyPanel::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UIStageReadyPanel::RefreshPartyGroupDetail));
        inv->selectedHelperChanged.Add(engine::Delegate<void()>(this, &UIStageReadyPanel::RefreshGuestUnitDetail));
        inv->dirtyUpdateEvent.Add(engine::Delegate<void()>(this, &UIStageReadyPanel::RefreshRewardDetail));
        if (StageInfo* stage = inv->battleStageInfo.Get()) {
            m_NeedResumeFlag = true;
            MenuWalkReport::Say("panel: StageReadyPanel " + std::to_string(stage->stageId));
            RefreshDetails();
        }
    }
}

// The three Removes must mirror the Adds in OnEnabled; one left out would stay registered and be
// added again at the next enabling. The open mark is left alone so that the stage screen can
// reopen the panel, and the boss record stays until the next redraw or OnDestroyed releases it.
void UIStageReadyPanel::OnDisabled() {
    DestroyBossModel();
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UIStageReadyPanel::RefreshPartyGroupDetail));
        inv->selectedHelperChanged.Remove(engine::Delegate<void()>(this, &UIStageReadyPanel::RefreshGuestUnitDetail));
        inv->dirtyUpdateEvent.Remove(engine::Delegate<void()>(this, &UIStageReadyPanel::RefreshRewardDetail));
    }
}

void UIStageReadyPanel::OnDestroyed() {
    m_NeedResumeFlag = false;
    DestroyBossModel();
    // Resources are freed only when the flag says this panel loaded them; otherwise the record is
    // just let go, as its resources belong to someone else.
    if (m_bossCharAttribLoadRes && m_BossCharAttrib) m_BossCharAttrib->freeRes();
    m_BossCharAttrib.reset();
    m_bossCharAttribLoadRes = false;
}

void UIStageReadyPanel::DestroyBossModel() {
    if (engine::GameObject* model = m_BossUnitTransform.Get()) engine::Object::Destroy(model);
    m_BossUnitTransform = engine::Ref<engine::GameObject>();
}

void UIStageReadyPanel::RefreshDetails() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    // An inactive panel can skip the work because OnEnabled does a full redraw later.
    if (!stage || !isActiveAndEnabled()) return;
    if (engine::UIText* title = m_StageName.Get()) {
        title->SetText(stage->DisplayName());
        title->SetColor(stage->DisplayColor());
    }
    if (engine::UIText* caption = m_RewardItemTitleText.Get())
        caption->SetText(TextResLang::get(TextResGroupEnum::UIText, RewardItemTitleText));
    RefreshPartyGroupDetail();
    RefreshGuestUnitDetail();
    RefreshRewardDetail();

    // Hidden first because a stage without a progress record skips the block that could set it;
    // the mark of the stage shown before would otherwise remain.
    Show(m_PassedIndicator.Get(), false);
    if (m_QuestGroup.size() < size_t(QuestRowCount) && !m_QuestRowsReported) {
        m_QuestRowsReported = true;
        engine::Log::Error(DescribeForLog() + ": m_QuestGroup has " + std::to_string(m_QuestGroup.size()) +
                           " rows, " + std::to_string(QuestRowCount) +
                           " expected; star conditions past them are not shown");
    }
    // Rows past the stage's conditions are hidden: with 3 rows and 2 conditions, row 2 loses its
    // star and its text. Each used star is reset to empty here, so the progress step below only
    // has to fill the achieved ones.
    for (size_t k = 0; k < m_QuestGroup.size(); ++k) {
        const UIStageQuestGroup& row = m_QuestGroup[k];
        const bool used = k < stage->stageStarArray.size();
        if (engine::Image* star = row.m_StarImage.Get()) {
            if (used) star->SetSprite(m_EmptyStar.Get());
            star->gameObject()->SetActive(used);
        }
        if (engine::UIText* desc = row.m_QuestDesc.Get()) {
            if (used) desc->SetText(stage->stageStarArray[k].DisplayName());
            desc->gameObject()->SetActive(used);
        }
    }
    if (const std::shared_ptr<StageProgress> record = inv->getStageProcess(stage->stageId)) {
        Show(m_PassedIndicator.Get(), record->winCount > 0);
        const bool quests[] = {record->stageQuest1, record->stageQuest2, record->stageQuest3};
        // Both bounds are needed: the record has three quest flags, while the number of rows comes
        // from the scene and may be smaller or larger.
        for (size_t k = 0; k < 3 && k < m_QuestGroup.size(); ++k)
            if (engine::Image* star = m_QuestGroup[k].m_StarImage.Get(); star && quests[k])
                star->SetSprite(m_NormalStar.Get());
    }
    StartRoutine(CreateBossModel());
}

void UIStageReadyPanel::RefreshPartyGroupDetail() {
    ShowPartyLeader(m_PartyLeaderIcon.Get(), m_PartyIndexImage.Get(), m_PartyIndexSprite);
}

void UIStageReadyPanel::ShowPartyLeader(UICharDragBox* leader, engine::Image* indexImage,
                                        const std::vector<engine::Ref<engine::Sprite>>& indexSprites) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (leader) {
        const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup();
        // Without a party the box is given a null record, so it does not keep the leader it showed
        // before.
        leader->SetByCharAttrib(party ? inv->getCharAttrib(party->m_LeaderCharUniqueId) : nullptr);
        leader->IsSelected(false);
    }
    // An index outside the pictures leaves the sprite as it is: with 4 pictures, 0 to 3 are
    // accepted while -1 and 4 are ignored.
    const int32_t index = inv->selectedPartyIndex();
    if (indexImage && index >= 0 && size_t(index) < indexSprites.size())
        indexImage->SetSprite(indexSprites[size_t(index)].Get());
}

void UIStageReadyPanel::RefreshGuestUnitDetail() { ShowGuest(m_GuestIcon.Get(), m_GuestVIPFlash.Get()); }

void UIStageReadyPanel::ShowGuest(UICharDragBox* guest, engine::GameObject* vipFlash) {
    Inventory* inv = Inventory::mainInstance();
    // The empty state is set before the profile is looked at, so every path without a guest ends
    // with a cleared box and the flash on.
    if (guest) {
        guest->IsSelected(false);
        guest->SetByCharAttrib(nullptr);
    }
    Show(vipFlash, true);
    if (!inv) return;
    if (const std::shared_ptr<CharAttrib> helper = inv->GetCurHelperAttrib(false)) {
        if (guest) {
            guest->SetByCharAttrib(helper);
            guest->gameObject()->SetActive(true);
        }
        Show(vipFlash, false);
    }
}

// Also handles dirtyUpdateEvent, so it can run many times while the panel is open. It rebuilds the
// slots from nothing each time instead of updating them; without a slot group it still refreshes
// experience and cash.
void UIStageReadyPanel::RefreshRewardDetail() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    if (!stage) return;
    ShowRewardValues(*stage, inv->vipStageRewardModifier(), m_VIPHints.Get(), m_RewardExp.Get(), m_RewardCash.Get());
    engine::GameObject* group = m_RewardItemGroup.Get();
    if (!group) return;
    // Each slot found under the group is destroyed, whoever made it, so the item template has to
    // be kept outside the group.
    for (UIInvItemSlot* slot : group->GetComponentsInChildren<UIInvItemSlot>(true))
        engine::Object::Destroy(slot->gameObject());
    if (UITokenEventPanelBase::IsRunningActivity() &&
        (StageInfo::IsBossChallengeStage(stage) || StageInfo::IsTimedBossChallengeStage(stage))) {
        auto token = std::make_shared<RewardItemRec>();
        token->resourceType = QuantityResourceEnum::TOKEN;
        AddRewardSlot(token);
    }
    // Plain pointers are enough because the stage's own list holds the records during the loop.
    // For entries of type NONE with items A, B, A, the third matches the first and is skipped,
    // which leaves slots A and B in list order. The token slot is not in this list, so it takes no
    // part in the comparison.
    std::vector<const RewardItemRec*> shown;
    for (const std::shared_ptr<RewardItemRec>& rec : stage->rewardRandomItems) {
        if (!rec) continue;
        bool seen = false;
        for (const RewardItemRec* earlier : shown) seen = seen || SameSlot(*earlier, *rec);
        if (seen) continue;
        shown.push_back(rec.get());
        AddRewardSlot(rec);
    }
}

void UIStageReadyPanel::ShowRewardValues(const StageInfo& stage, int32_t m, engine::GameObject* vipHints,
                                         engine::UIText* exp, engine::UIText* cash) {
    // m is a whole number, so this test and the colour test switch at the same value: 1 gives
    // white figures without the hint, 2 gives yellow figures with it.
    Show(vipHints, m > 1);
    const engine::Color colour = m < 2 ? engine::Color(1, 1, 1, 1) : engine::Color(1, 1, 0, 1);
    if (exp) {
        // Widened before the multiplication: 1500000000 at m = 2 gives 3000000000, more than a
        // signed 32-bit value can hold.
        exp->SetText(std::to_string(int64_t(stage.rewardExp) * m));
        exp->SetColor(colour);
    }
    if (cash) {
        cash->SetText(std::to_string(int64_t(stage.rewardCash) * m));
        cash->SetColor(colour);
    }
}

void UIStageReadyPanel::AddRewardSlot(const std::shared_ptr<RewardItemRec>& rec) {
    UIInvItemSlot* tmpl = m_ItemTemplate.Get();
    engine::GameObject* group = m_RewardItemGroup.Get();
    if (!tmpl || !group) return;
    UIInvItemSlot* slot = engine::Instantiate(tmpl, group->transform());
    slot->transform()->SetLocalScale(tmpl->transform()->localScale());
    slot->gameObject()->SetActive(true);
    RewardItemReceived shown;
    shown.sourceRec = rec;
    // The slot shows the reward's minimum quantity.
    shown.rewardItemQty = rec->qtyMin;
    std::shared_ptr<ResourceData> data = shown.ConvertToResourceData();
    // Has to follow the conversion, which creates the data; the type name it set is replaced for
    // tokens.
    if (rec->resourceType == QuantityResourceEnum::TOKEN) data->ResourceType = "token";
    slot->SetItemInfo(data, false);
}

engine::Routine UIStageReadyPanel::CreateBossModel() {
    // Hiding the old model takes it off the screen at once, whenever the destruction itself takes
    // effect.
    if (engine::GameObject* old = m_BossUnitTransform.Get()) {
        old->SetActive(false);
        engine::Object::Destroy(old);
    }
    // Must be read before the reference is cleared on the next line; it decides whether the
    // routine waits a frame.
    const bool hadModel = static_cast<bool>(m_BossUnitTransform);
    m_BossUnitTransform = engine::Ref<engine::GameObject>();
    // Record and flag move into locals before the wait. A second redraw during that frame then
    // finds the members empty and cannot release the same resources again.
    std::shared_ptr<CharAttrib> taken = std::move(m_BossCharAttrib);
    const bool takenLoaded = m_bossCharAttribLoadRes;
    m_BossCharAttrib.reset();
    m_bossCharAttribLoadRes = false;
    Inventory* inv = Inventory::mainInstance();
    // Boss and scale are read before the wait, so the routine keeps to the stage it was started
    // for even if the battle stage changes in between.
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    CharInfo* boss = stage ? stage->bossModelInfo.Get() : nullptr;
    const float scale = stage ? stage->modelScale : 1.0f;
    if (hadModel) co_yield nullptr;

    // Released after the wait, as the old model may use these resources until it is gone, and
    // before the boss check, so a stage without a boss releases them too.
    if (taken && takenLoaded) taken->freeRes();
    taken.reset();
    if (!boss) co_return;
    if (engine::UIText* name = m_BossName.Get())
        name->SetText(TextResLang::get(TextResGroupEnum::Extra, BossNamePrefixText) + boss->DisplayName());
    if (UICharElementType* element = m_BossType.Get()) element->SetByElementType(boss->defaultDamageElementType);

    engine::RectTransform* base = m_BossModelBase.Get();
    co_yield boss_model::LoadBossModel(boss, scale, m_PlayerUnitTemplate.Get(), base ? base->transform() : nullptr,
                                       gameObject()->layer(), m_BossCharAttrib, m_bossCharAttribLoadRes,
                                       m_BossUnitTransform);
}

void UIStageReadyPanel::OnBattleGuestPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // From VIP level 1 a press can move on from having no guest; at level 0 it works only while a
    // guest is already chosen.
    if (inv->GetCurHelperAttrib(false) || inv->vipLevel() > 0) inv->HelperUnitNextAdvance();
}

// Clearing the mark keeps the stage screen from bringing the panel back at its next enabling.
void UIStageReadyPanel::OnClosePressed() { m_NeedResumeFlag = false; }

bool UIStageReadyPanel::LeaderAndStartEvent(Inventory& inv, const StageInfo& stage) {
    const std::shared_ptr<PartyGroup> party = inv.getCurrentPartyGroup();
    // A missing id and an empty one both count as no leader. The test comes before the event, so a
    // refused start is not logged.
    if (!party || !party->m_LeaderCharUniqueId || party->m_LeaderCharUniqueId->empty()) return false;
    FlurryPluginHelper::LogEvent(
        FlurryEventEnum::StartStage,
        FlurryPluginHelper::ParamMap{
            {FlurryEventParaEnum::StageId, std::to_string(stage.stageId)},
            {FlurryEventParaEnum::StageType, engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage.stageType))}});
    return true;
}

void UIStageReadyPanel::StartStage() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    if (!stage) return;
    // Checked here because ShowStage opens the panel without a requirement check. Zero is a
    // refusal as well: code 0 shows text 42, code -4 shows text 25, and 1 or more goes on.
    const int32_t code = inv->isStageRequirementPass(stage);
    if (code < 1) {
        const int text = code == -6 || code == -4 ? RefusedRequirementText
                         : code == -2             ? RefusedKingLevelText
                                                  : RefusedOtherText;
        if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, text));
        return;
    }
    if (!LeaderAndStartEvent(*inv, *stage)) return;
    // Cleared before the load so that the name left by an earlier battle does not carry over into
    // this one.
    inv->battleEndLevelName = engine::Text();
    engine::SceneManager::LoadScene(LoadingSceneName);
}
