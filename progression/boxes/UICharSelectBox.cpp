/*
 * Shows a character as locked, open to trial or owned, with its shard progress, and ranks such
 * boxes against each other. m_CharInfo fills the box for a character that is not owned,
 * SetByCharAttrib for an owned one, and RefreshDisplay repeats whichever applies. Both set
 * m_MyCharInfo and m_TargetCharAttrib before they ask for shard counts, because the count methods
 * read these fields. CompareTo reduces two boxes to sort keys and leaves the ranking to Compare.
 */
#include "progression/boxes/UICharSelectBox.h"

#include <algorithm>
#include <string>

#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"

BD_REGISTER_TYPE(UICharSelectBox)

void UICharSelectBox::Reflect(engine::TypeBuilder<UICharSelectBox>& type) {
    type.Base<engine::Component>()
        .Field("m_UnitFace", &UICharSelectBox::m_UnitFace)
        .Field("m_CharName", &UICharSelectBox::m_CharName)
        .Field("m_CharLevel", &UICharSelectBox::m_CharLevel)
        .Field("m_ShardText", &UICharSelectBox::m_ShardText)
        .Field("m_ShardProgressBar", &UICharSelectBox::m_ShardProgressBar)
        .Field("m_LevelGroup", &UICharSelectBox::m_LevelGroup)
        .Field("m_CanUnlockGroup", &UICharSelectBox::m_CanUnlockGroup)
        .Field("m_CannotUnlockGroup", &UICharSelectBox::m_CannotUnlockGroup)
        .Field("m_CanTryGroup", &UICharSelectBox::m_CanTryGroup)
        .Field("m_CheckMark", &UICharSelectBox::m_CheckMark)
        .Field("m_SuperTransformMark", &UICharSelectBox::m_SuperTransformMark)
        .Method("RefreshDisplay", &UICharSelectBox::RefreshDisplay);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

void Put(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

int32_t Owned(int32_t itemId) {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->getItemQtyX(itemId) : 0;
}

}  // namespace

float UICharSelectBox::ShardFill(int32_t have, int32_t need) {
    // No need counts as reached, which also avoids a division by zero. Otherwise 5 of 20 gives
    // 0.25, and 30 of 20 is held at 1.
    if (need <= 0) return 1.0f;
    return std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f);
}

int32_t UICharSelectBox::ShardPercent(int32_t have, int32_t need) {
    if (need <= 0) return 100;
    // The product is formed in 64 bits because have * 100 would overflow 32 bits from 21474837
    // shards on. The result is cut down and not capped: 2 of 3 gives 66, 15 of 10 gives 150, so
    // surplus shards still count in the sorting.
    return static_cast<int32_t>(static_cast<int64_t>(have) * 100 / need);
}

int32_t UICharSelectBox::GetCurrentShardCount() const {
    const InvItemInfo* shard = m_MyCharInfo ? m_MyCharInfo->shardItem.Get() : nullptr;
    return shard ? Owned(shard->itemId) : 0;
}

int32_t UICharSelectBox::GetNextRareShardCount() const {
    // An owned character asks for its next rare step. One not owned is priced from the step below
    // its initial rare, so initRare 3 looks up the cost for 2.
    if (m_TargetCharAttrib) return m_TargetCharAttrib->nextRareShardCost();
    return m_MyCharInfo ? m_MyCharInfo->GetRareUpShardCost(m_MyCharInfo->initRare - 1) : 0;
}

void UICharSelectBox::ShowShards(int32_t have, int32_t need) {
    Put(m_ShardText, std::to_string(have) + "/" + std::to_string(std::max(need, 0)));
    if (engine::Image* bar = m_ShardProgressBar.Get()) bar->SetFillAmount(ShardFill(have, need));
}

void UICharSelectBox::m_CharInfo(CharInfo* info) {
    // Must come before the shard counts below, since GetNextRareShardCount would otherwise answer
    // for the owned character shown before.
    m_TargetCharAttrib.reset();
    m_MyCharInfo = info;
    if (!info) {
        gameObject()->SetActive(false);
        return;
    }
    if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharInfo(info);
    Put(m_CharName, info->DisplayName());
    Put(m_CharLevel, CompositeFormat::Format("{0:D2}", info->initLevel));
    const int32_t have = GetCurrentShardCount();
    const int32_t need = GetNextRareShardCount();
    ShowShards(have, need);
    // Exactly one of the unlock, cannot-unlock and try groups is shown: enough shards win over a
    // trial, and canTryUse decides between the other two.
    const bool canUnlock = have >= need;
    Show(m_CheckMark, canUnlock);
    Show(m_CanUnlockGroup, canUnlock);
    Show(m_LevelGroup, false);
    Show(m_CannotUnlockGroup, !canUnlock && !info->canTryUse);
    Show(m_CanTryGroup, !canUnlock && info->canTryUse);
    Show(m_SuperTransformMark, info->alternateTransformSkill.Get() != nullptr);
}

// One affordable step below its cap is enough: character level, weapon level, rare or one of the
// gems. The shard count comes from m_MyCharInfo and not from c, so the caller must have set that
// field to the definition of c first.
bool UICharSelectBox::CanUpgrade(const CharAttrib& c) const {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return false;
    const CharInfo* d = c.charInfo.Get();
    if (inv->cash >= c.nextLevelCashCost() && c.level < c.levelLimit()) return true;
    // A character without a default weapon has nothing to upgrade there.
    if (const InvItemData* weapon = c.defaultWeaponData.get())
        if (inv->cash >= weapon->nextLevelCashCost() && weapon->modLevel < weapon->modLevelLimit()) return true;
    if (d && GetCurrentShardCount() >= c.nextRareShardCost() && c.charRare < d->maxRare) return true;
    // The index t picks both the gem's level and the item that pays for it. The cap is tested
    // first, so no cost is asked for a gem at its maximum.
    for (int32_t t = 0; t < 4; ++t) {
        const int32_t level = c.charGemLevel[static_cast<size_t>(t)];
        if (level < CharAttrib::GEM_MAX_LEVEL &&
            inv->getItemQtyX(GameConfig::GetGemItemIdByType(t)) >= CharAttrib::GetGemUpItemCost(level))
            return true;
    }
    return false;
}

void UICharSelectBox::SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib) {
    const std::shared_ptr<CharAttrib> c = attrib;
    if (!c) {
        m_CharInfo(nullptr);
        return;
    }
    CharInfo* d = c->charInfo.Get();
    m_TargetCharAttrib = c;
    m_MyCharInfo = d;
    if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharAttrib(c.get());
    Put(m_CharName, d ? d->DisplayName() : std::string());
    Put(m_CharLevel, CompositeFormat::Format("{0:D2}", c->level));
    const int32_t have = GetCurrentShardCount();
    const bool belowMax = d && c->charRare < d->maxRare;
    // At the highest rare, or without a definition, the need is passed as 0: 12 shards then read
    // "12/0" beside a full bar.
    ShowShards(have, belowMax ? GetNextRareShardCount() : 0);
    Show(m_CheckMark, CanUpgrade(*c));
    // For an owned character the mark also needs superTransformLevel 0, so it goes away once that
    // level has risen.
    Show(m_SuperTransformMark, d && d->alternateTransformSkill && c->superTransformLevel == 0);
    Show(m_LevelGroup, true);
    Show(m_CanUnlockGroup, false);
    Show(m_CannotUnlockGroup, false);
    Show(m_CanTryGroup, false);
}

void UICharSelectBox::IsLocked(bool locked) {
    m_IsLocked = locked;
    // The lock shows in the name's colour alone. The fill methods set no colour on it, so they
    // need not repeat this call.
    if (engine::UIText* name = m_CharName.Get())
        name->SetColor(locked ? engine::Color(0.5f, 0.5f, 0.5f, 1.0f) : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void UICharSelectBox::RefreshDisplay() {
    // The owned character is tested first because m_MyCharInfo is normally set for it too; the
    // other order would reset the owned character and show the bare definition.
    if (m_TargetCharAttrib)
        SetByCharAttrib(m_TargetCharAttrib);
    else if (m_MyCharInfo)
        m_CharInfo(m_MyCharInfo);
}

namespace {
// Higher first: negative when a is above b.
int32_t Desc(int64_t a, int64_t b) { return a > b ? -1 : (a < b ? 1 : 0); }
}  // namespace

UICharSelectBox::SortKey UICharSelectBox::Key(bool withPercent) const {
    SortKey k;
    const CharInfo* d = m_MyCharInfo;
    // A box without a definition leaves before hasInfo is set, and Compare then treats the pair as
    // equal.
    if (!d) return k;
    k.hasInfo = true;
    k.sortOrderOverride = d->sortOrderOverride;
    k.kingdomNameId = d->kingdomNameId;
    k.charInfoId = d->charInfoId;
    k.initRare = d->initRare;
    if (const CharAttrib* c = m_TargetCharAttrib.get()) {
        k.owned = true;
        k.charRare = c->charRare;
        k.level = c->level;
    }
    if (withPercent) k.percent = ShardPercent(GetCurrentShardCount(), GetNextRareShardCount());
    return k;
}

int32_t UICharSelectBox::Compare(const SortKey& a, const SortKey& b) {
    if (!a.hasInfo || !b.hasInfo) return 0;
    // Between two owned characters shards play no part; the larger value comes first at each step,
    // and charInfoId settles what is left.
    if (a.owned && b.owned) {
        if (const int32_t r = Desc(a.sortOrderOverride, b.sortOrderOverride)) return r;
        if (const int32_t r = Desc(a.charRare, b.charRare)) return r;
        if (const int32_t r = Desc(a.level, b.level)) return r;
        if (const int32_t r = Desc(a.kingdomNameId, b.kingdomNameId)) return r;
        return Desc(a.charInfoId, b.charInfoId);
    }
    // Once either side has reached 100 percent, progress outranks everything else: 120 goes before
    // 80, and 150 before 120. With 80 against 60 the override and initRare decide first, and
    // progress only breaks their tie. An owned character facing one not owned is ranked here too,
    // by its progress to the next rare.
    if ((a.percent >= 100 || b.percent >= 100) && a.percent != b.percent) return Desc(a.percent, b.percent);
    if (const int32_t r = Desc(a.sortOrderOverride, b.sortOrderOverride)) return r;
    if (const int32_t r = Desc(a.initRare, b.initRare)) return r;
    if (const int32_t r = Desc(a.percent, b.percent)) return r;
    return Desc(a.charInfoId, b.charInfoId);
}

int32_t UICharSelectBox::CompareTo(const UICharSelectBox& other) const {
    // Both keys must be built with the same choice, as Compare reads percent from both sides or
    // from neither. For two owned characters it is not read, so the shard lookups are spared.
    const bool bothOwned = m_TargetCharAttrib && other.m_TargetCharAttrib;
    return Compare(Key(!bothOwned), other.Key(!bothOwned));
}
