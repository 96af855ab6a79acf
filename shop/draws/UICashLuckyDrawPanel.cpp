/*
 * Runs the lucky draw from filling the disc to announcing the prize. RebuildDrawItem lays out the
 * settings row m_CurIndex and sums the weights in m_TotalProb, then calls ReloadDisplay for the
 * values that change with the profile. StartCashDraw checks cash, limit and m_Drawing before
 * DrawRoutine settles the result in the profile, lets m_Spin turn the disc to it and opens the
 * result popup. The roll needs an m_TotalProb that belongs to the row being drawn, so a change of
 * m_CurIndex has to go through ShowRow, which rebuilds.
 */
#include "shop/draws/UICashLuckyDrawPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UICashLuckyDrawPanel)

void UICashLuckyDrawPanel::Reflect(engine::TypeBuilder<UICashLuckyDrawPanel>& type) {
    using P = UICashLuckyDrawPanel;
    type.Base<engine::Component>()
        .Field("m_LuckDrawPoolBtn", &P::m_LuckDrawPoolBtn)
        .Field("m_LuckDrawPool2Btn", &P::m_LuckDrawPool2Btn)
        .Field("m_CharName", &P::m_CharName)
        .Field("m_CharName2", &P::m_CharName2)
        .Field("m_LeftBtn", &P::m_LeftBtn)
        .Field("m_RightBtn", &P::m_RightBtn)
        .Field("m_LuckyDrawDisk", &P::m_LuckyDrawDisk)
        .Field("m_DrawItemSlot", &P::m_DrawItemSlot)
        .Field("m_DrawingCircleFX", &P::m_DrawingCircleFX)
        .Field("m_StoppedFX", &P::m_StoppedFX)
        .Field("m_CriticalFX", &P::m_CriticalFX)
        .Field("m_DrawBtn", &P::m_DrawBtn)
        .Field("m_DrawButtonText", &P::m_DrawButtonText)
        .Field("m_DrawButtonCashIcon", &P::m_DrawButtonCashIcon)
        .Field("m_DrawButtonFreeIcon", &P::m_DrawButtonFreeIcon)
        .Field("m_DrawCountText", &P::m_DrawCountText)
        .Field("m_CriChanceBar", &P::m_CriChanceBar)
        .Field("m_CharFaceIcon", &P::m_CharFaceIcon)
        .Field("m_ModelLoader", &P::m_ModelLoader)
        .Field("m_ShardText", &P::m_ShardText)
        .Field("m_ShardProgressBar", &P::m_ShardProgressBar)
        .Field("m_UpgradeGroup", &P::m_UpgradeGroup)
        .Field("m_UpRareBtn", &P::m_UpRareBtn)
        .Field("m_UnlockBtn", &P::m_UnlockBtn)
        .Field("m_OnlyFoolWillUseThisPanel", &P::m_OnlyFoolWillUseThisPanel)
        .Method("StartCashDraw", &P::StartCashDraw)
        .Method("MergeTargetChar", &P::MergeTargetChar)
        .Method("OnLeftBtnPress", &P::OnLeftBtnPress)
        .Method("OnRightBtnPress", &P::OnRightBtnPress)
        .Method("OnToggleBtnPress_1", &P::OnToggleBtnPress_1)
        .Method("OnToggleBtnPress_2", &P::OnToggleBtnPress_2)
        .Method("OnChanceBtnPress", &P::OnChanceBtnPress);
}

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(const engine::Ref<engine::GameObject>& go, bool shown) { Show(go.Get(), shown); }

void SetText(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}

void ForceTopBar() {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
}

const ConnectionManager* Server() { return ConnectionManager::Registered(); }

}  // namespace

// Tests the count before the draw is added to it, so DrawRoutine has to read this before it raises
// luckyDrawCount. Without a profile no draw is free.
bool UICashLuckyDrawPanel::m_IsNextFreeDraw() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && inv->luckyDrawCount == 0;
}

// Returns null for an index out of range and also for an empty entry in the list, so callers test
// the result. The row stays owned by the server's list.
const LuckyDrawDetailData* UICashLuckyDrawPanel::Row() const {
    const ConnectionManager* server = Server();
    if (!server || !server->LuckyDrawDetail || m_CurIndex < 0 || size_t(m_CurIndex) >= server->LuckyDrawDetail->size())
        return nullptr;
    return (*server->LuckyDrawDetail)[size_t(m_CurIndex)].get();
}

// The pointer leads into the server's map and holds only as long as that map keeps the group. Null
// means there is no such group, which is different from a group with no prizes.
const std::vector<std::shared_ptr<LuckyDrawItemData>>* UICashLuckyDrawPanel::Group(int32_t groupId) const {
    const ConnectionManager* server = Server();
    if (!server || !server->LuckyDrawDataList) return nullptr;
    const auto found = server->LuckyDrawDataList->find(groupId);
    return found == server->LuckyDrawDataList->end() ? nullptr : &found->second;
}

void UICashLuckyDrawPanel::OnStarted() {
    // The slots stay hidden until RebuildDrawItem fills them, which it does not do while the
    // activity is not running.
    for (const auto& slot : m_DrawItemSlot)
        if (UICashLuckyDrawItemSlot* s = slot.Get()) s->gameObject()->SetActive(false);
    m_Inited = true;
    if (Inventory* inv = Inventory::mainInstance())
        inv->charAttribAdded.Add(engine::Delegate<void(std::shared_ptr<CharAttrib>)>(this, &UICashLuckyDrawPanel::OnCharAttribAdded));
    RebuildDrawItem();  // the first enabling came before the preparation
}

void UICashLuckyDrawPanel::OnEnabled() {
    if (m_Inited) RebuildDrawItem();
}

void UICashLuckyDrawPanel::OnDestroyed() {
    // The delegate is built from the same object and method as in OnStarted, so that Remove can
    // find it. The subscription lasts until here, not just while the panel is enabled.
    if (Inventory* inv = Inventory::mainInstance())
        inv->charAttribAdded.Remove(engine::Delegate<void(std::shared_ptr<CharAttrib>)>(this, &UICashLuckyDrawPanel::OnCharAttribAdded));
}

void UICashLuckyDrawPanel::OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) {
    // Gaining the featured character swaps its unlock button for the upgrade button; other
    // characters change nothing on this screen.
    if (attrib && m_CharInfo && attrib->charInfo == m_CharInfo.Get()) ReloadDisplay();
}

void UICashLuckyDrawPanel::RebuildDrawItem() {
    // The lines below use the server's tables directly, so this test has to stay ahead of them.
    if (!IsRunningActivity()) return;
    const ConnectionManager* server = Server();
    const Inventory* inv = Inventory::mainInstance();
    const auto& rows = *server->LuckyDrawDetail;
    // A row the section left empty names no character.
    const auto label = [inv, &rows](const engine::Ref<engine::UIText>& text, size_t at) {
        const LuckyDrawDetailData* row = at < rows.size() ? rows[at].get() : nullptr;
        CharInfo* info = row && inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(row->DemoCharInfoId) : nullptr;
        if (info) SetText(text, info->DisplayName());
    };
    if (engine::Toggle* pool = m_LuckDrawPoolBtn.Get()) pool->gameObject()->SetActive(!rows.empty());
    label(m_CharName, 0);
    if (engine::Toggle* pool = m_LuckDrawPool2Btn.Get()) pool->gameObject()->SetActive(rows.size() >= 2);
    label(m_CharName2, 1);
    Show(m_LeftBtn, rows.size() >= 2);
    Show(m_RightBtn, rows.size() >= 2);
    const LuckyDrawDetailData* row = Row();
    const std::vector<std::shared_ptr<LuckyDrawItemData>>* prizes = row ? Group(row->ItemGroupId) : nullptr;
    if (!prizes) prizes = &server->LuckyDrawDataList->begin()->second;  // the shown group only; a draw finds none
    m_TotalProb = 0;
    for (size_t i = 0; i < m_DrawItemSlot.size(); ++i) {
        UICashLuckyDrawItemSlot* slot = m_DrawItemSlot[i].Get();
        // Only prizes that have a slot add weight, and a negative weight counts as 0. With weights
        // 50, 30 and 20 the total is 100. The sum is taken before the null test on the slot, so an
        // unset slot does not change the odds.
        if (i < prizes->size()) m_TotalProb += std::max(0, (*prizes)[i]->DrawProb);
        if (!slot) continue;
        // A group with fewer prizes than slots repeats from its start: with six prizes, slot 6
        // shows prize 0 again. A drawn index still points at the first slot showing that prize.
        slot->SetItemInfo(prizes->empty() ? nullptr : (*prizes)[i % prizes->size()]);
        slot->gameObject()->SetActive(true);
    }
    m_CharInfo = engine::Ref<CharInfo>(row && inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(row->DemoCharInfoId) : nullptr);
    // ScaleOffset is in hundredths: 120 gives a scale of 1.2. The row needs no test of its own,
    // because m_CharInfo is set only when there is one.
    if (UICharModelRTLoader* model = m_ModelLoader.Get(); model && m_CharInfo)
        model->SetCharInfo(m_CharInfo.Get(), float(row->ScaleOffset) / 100.0f);
    // Brings the pool toggles in line after the arrow buttons changed the row, without notifying,
    // so that the press handlers do not run from here. Rows from index 2 on have no toggle.
    engine::Toggle* toggle = m_CurIndex == 0 ? m_LuckDrawPoolBtn.Get() : (m_CurIndex == 1 ? m_LuckDrawPool2Btn.Get() : nullptr);
    if (toggle && !toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
    // Takes back the rotation that an earlier draw left on the disc.
    SetDisc(0);
    ReloadDisplay();
}

void UICashLuckyDrawPanel::SetDisc(float degrees) {
    if (engine::Transform* disc = m_LuckyDrawDisk.Get()) disc->SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
}

void UICashLuckyDrawPanel::ReloadDisplay() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    Show(m_UpRareBtn, false);
    Show(m_UnlockBtn, false);
    // The chance is kept in percent while the bar fills from 0 to 1, so 35 gives 0.35.
    if (engine::Image* bar = m_CriChanceBar.Get()) bar->SetFillAmount(std::clamp(float(inv->luckyDrawCriChance) / 100.0f, 0.0f, 1.0f));
    const bool free = m_IsNextFreeDraw();
    if (const LuckyDrawDetailData* row = Row()) {
        // With a MaxTryCount of 20 and 3 draws made, 17 are left. If the count is above the limit,
        // the difference is negative and 0 is shown. The inner max keeps the clamp's upper bound
        // from falling below its lower one.
        const int32_t left = std::clamp(row->MaxTryCount - inv->luckyDrawCount, 0, std::max(0, row->MaxTryCount));
        SetText(m_DrawCountText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, COUNT_TEXT), left, row->MaxTryCount));
        SetText(m_DrawButtonText, std::to_string(row->CostPerDraw));
        // Uses the same limit as StartCashDraw, which checks it again at the press.
        if (engine::Button* button = m_DrawBtn.Get()) button->SetInteractable(inv->luckyDrawCount < row->MaxTryCount);
    }
    if (engine::UIText* price = m_DrawButtonText.Get()) price->gameObject()->SetActive(!free);
    Show(m_DrawButtonCashIcon, !free);
    Show(m_DrawButtonFreeIcon, free);
    CharInfo* info = m_CharInfo.Get();
    bool upgradable = false;
    if (info) {
        const std::shared_ptr<CharAttrib> owned = inv->getCharAttrib(info->charInfoId);
        if (UICharDragBox* box = m_CharFaceIcon.Get()) {
            if (owned) box->SetByCharAttrib(owned);
            else box->m_CharInfo(info);
        }
        // A character without a shard item counts as having 0 shards.
        const int32_t have = info->shardItem ? inv->getItemQtyX(info->shardItem->itemId) : 0;
        int32_t need = info->GetRareUpShardCost(info->initRare - 1);
        if (owned) {
            need = owned->nextRareShardCost();
            Show(m_UpRareBtn, true);
            // An owned character can go up only below its maximum rarity and while the cost table
            // has an entry at index charRare: with five entries, rarity 4 passes and rarity 5 does
            // not.
            upgradable = owned->charRare < info->maxRare && CharInfo::rareShardCostTable.size() > size_t(std::max(0, owned->charRare));
        } else {
            Show(m_UnlockBtn, true);
            upgradable = true;
        }
        SetText(m_ShardText, std::to_string(have) + "/" + std::to_string(need));
        if (engine::Image* bar = m_ShardProgressBar.Get())
            bar->SetFillAmount(need > 0 ? std::clamp(float(have) / float(need), 0.0f, 1.0f) : 1.0f);
    }
    Show(m_UpgradeGroup, upgradable);
}

void UICashLuckyDrawPanel::StartCashDraw() {
    const LuckyDrawDetailData* row = Row();
    Inventory* inv = Inventory::mainInstance();
    if (!row || !inv) return;
    // A free draw skips the cash test, so a player with no cash can still make it.
    if (!m_IsNextFreeDraw() && inv->cash < row->CostPerDraw) {
        ForceTopBar();
        if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupBuyCash();
        return;
    }
    if (inv->luckyDrawCount >= row->MaxTryCount) return;
    // Closes the hint that MergeTargetChar opens. It comes before the m_Drawing test, so a press
    // during a running draw closes the hint too.
    Show(m_OnlyFoolWillUseThisPanel, false);
    if (m_Drawing) return;
    OfflineManager::Instance()->UpdateAchievement(AchievementTypeEnum::PlayLuckyDraw, 1);
    StartRoutine(DrawRoutine());
}

engine::Routine UICashLuckyDrawPanel::DrawRoutine() {
    PopupPanel* hub = PopupPanel::Instance();
    if (hub) hub->PopupBlockInput(false, false);
    m_Drawing = true;
    const LuckyDrawDetailData* row = Row();
    Inventory* inv = Inventory::mainInstance();
    const std::vector<std::shared_ptr<LuckyDrawItemData>>* found = row ? Group(row->ItemGroupId) : nullptr;
    // A copy, so the walk holds its own share of each prize while the calls inside it change the
    // profile.
    const std::vector<std::shared_ptr<LuckyDrawItemData>> prizes = found ? *found : std::vector<std::shared_ptr<LuckyDrawItemData>>{};
    Show(m_DrawingCircleFX, false);
    Show(m_StoppedFX, false);
    Show(m_CriticalFX, false);
    const bool free = m_IsNextFreeDraw();
    // Both rolls are made before anything is written, so this draw uses the chance as it stood at
    // the press. At a chance of 100 the test holds for every value from 0 to 99.
    const bool critical = inv && engine::Random::Range(0, 100) < inv->luckyDrawCriChance;
    int32_t roll = m_TotalProb > 0 ? engine::Random::Range(0, m_TotalProb) : 0;
    engine::Log::Info("resultProb: " + std::to_string(roll));
    int32_t target = -1;
    PopupPanel::ResourceList won;
    for (size_t i = 0; i < prizes.size() && inv && row; ++i) {
        const std::shared_ptr<LuckyDrawItemData>& prize = prizes[i];
        // The roll falls in the prize whose span contains it. With weights 50, 30 and 20, a roll
        // of 65 passes the first, becomes 15, and stops at index 1 because 15 is below 30. A
        // weight of 0 never matches.
        if (roll < prize->DrawProb) {
            target = int32_t(i);
            if (!free) inv->removeQuantityResource(QuantityResourceEnum::CASH, row->CostPerDraw, engine::Text(std::string("LuckyDraw")));
            // The refresh falls between the payment and the grant, so it shows the cash already
            // spent but not the prize, which would give the result away before the disc stops.
            if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) {
                bar->ForceUIUpdate();
                bar->PauseUIUpdate(TOP_BAR_PAUSE);
            }
            // A critical draw grants the prize twice and lists it twice, so the popup agrees with
            // what the profile received.
            for (int times = critical ? 2 : 1; times > 0; --times) {
                OfflineManager::Instance()->AddResourceData(prize.get(), engine::Text(std::string("LuckyDraw")), true);
                won.push_back(prize);
            }
            break;
        }
        roll -= prize->DrawProb;
    }
    // Undoes the block and the flag set at the start; leaving either out would lock the screen or
    // refuse later draws.
    if (target < 0) {
        engine::Log::Error("Lucky Draw Empty Item");
        m_Drawing = false;
        ForceTopBar();
        if (hub) hub->HideBlockInput();
        co_return;
    }
    // The profile needs no test here, because a target is only found with one. A chance of 96 plus
    // 7 is capped at 100, which makes the next draw critical and then drops the chance to 0. A
    // critical draw below 100 does not reset it.
    inv->luckyDrawCriChance = inv->luckyDrawCriChance >= 100 ? 0 : std::min(100, inv->luckyDrawCriChance + engine::Random::Range(5, 11));
    ++inv->luckyDrawCount;
    inv->IsDirty(true);
    FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum::ChannelLuckyDraw, FlurryEventParaEnum::Count, "1");
    co_yield nullptr;
    // The spin, on the engine's scaled frame time.
    Show(m_DrawingCircleFX, true);
    m_Spin.Start(target);
    SetDisc(m_Spin.DiscRotation());
    co_yield nullptr;
    // Each frame moves the angle first and shows it after; the step that ends the spin leaves the
    // loop before drawing.
    while (!m_Spin.Step(engine::Time::deltaTime())) {
        SetDisc(m_Spin.DiscRotation());
        co_yield nullptr;
    }
    // Now that the spin is in Stopped, this places the disc on the exact stop and removes any
    // overshoot of the last step.
    SetDisc(m_Spin.DiscRotation());
    Show(m_DrawingCircleFX, false);
    Show(m_StoppedFX, true);
    // A critical draw holds its effect for one second more, 2.5 seconds in all against 1.5.
    if (critical) {
        Show(m_CriticalFX, true);
        co_yield engine::WaitForSeconds{1.0f};
    }
    co_yield engine::WaitForSeconds{1.5f};
    Show(m_StoppedFX, false);
    Show(m_CriticalFX, false);
    // The popup panel is looked up again, since many frames have passed since the press. The block
    // goes before the result opens.
    if (PopupPanel* popups = PopupPanel::Instance()) {
        popups->HideBlockInput();
        popups->ConfirmGotResources(won);
    }
    m_Drawing = false;
    // The draw was written before the spin; this brings the count, price, chance bar and shards on
    // screen up to it.
    ReloadDisplay();
}

// Spends no shards itself: once there are enough, it raises selectedChangedEvent for an owned
// character or unlockCharEvent for one not yet owned, with the character's id.
void UICashLuckyDrawPanel::MergeTargetChar() {
    CharInfo* info = m_CharInfo.Get();
    const LuckyDrawDetailData* row = Row();
    const Inventory* inv = Inventory::mainInstance();
    if (!info || !row || !inv) return;
    const std::shared_ptr<CharAttrib> owned = inv->getCharAttrib(info->charInfoId);
    const int32_t have = info->shardItem ? inv->getItemQtyX(info->shardItem->itemId) : 0;
    const int32_t need = owned ? owned->nextRareShardCost() : info->GetRareUpShardCost(info->initRare - 1);
    // Short of shards, the player is pointed to another draw while the day's limit allows one, and
    // otherwise gets a message.
    if (have < need) {
        if (inv->luckyDrawCount < row->MaxTryCount)
            Show(m_OnlyFoolWillUseThisPanel, true);
        else if (PopupPanel* hub = PopupPanel::Instance())
            hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, 68));
        return;
    }
    (owned ? selectedChangedEvent : unlockCharEvent).Invoke(info->charInfoId);
}

void UICashLuckyDrawPanel::ShowRow(int32_t index) {
    m_CurIndex = index;
    RebuildDrawItem();
}

void UICashLuckyDrawPanel::OnLeftBtnPress() {
    const ConnectionManager* server = Server();
    if (!server || !server->LuckyDrawDetail || server->LuckyDrawDetail->empty()) return;
    const int32_t count = int32_t(server->LuckyDrawDetail->size());
    // Wraps around: with three rows, left from index 0 goes to 2.
    ShowRow(m_CurIndex <= 0 ? count - 1 : m_CurIndex - 1);
}

void UICashLuckyDrawPanel::OnRightBtnPress() {
    const ConnectionManager* server = Server();
    if (!server || !server->LuckyDrawDetail || server->LuckyDrawDetail->empty()) return;
    const int32_t count = int32_t(server->LuckyDrawDetail->size());
    // Going right from the last row returns to 0, as does an index beyond the end of the list.
    ShowRow(m_CurIndex >= count - 1 ? 0 : m_CurIndex + 1);
}

void UICashLuckyDrawPanel::OnToggleBtnPress_1() {
    // The isOn test ignores the toggle being switched off, and the index test avoids rebuilding a
    // row that is already shown.
    if (engine::Toggle* toggle = m_LuckDrawPoolBtn.Get(); toggle && toggle->isOn() && m_CurIndex != 0) ShowRow(0);
}

void UICashLuckyDrawPanel::OnToggleBtnPress_2() {
    if (engine::Toggle* toggle = m_LuckDrawPool2Btn.Get(); toggle && toggle->isOn() && m_CurIndex != 1) ShowRow(1);
}

void UICashLuckyDrawPanel::OnChanceBtnPress() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, 95));
}
