/*
 * Shows one reward threshold of the world boss and pays it out when its button is pressed.
 * SetupPanel stores the threshold, the tab, the rows and the callback, and both the drawing and
 * the press work from those fields, so it has to run first. Points and taken thresholds are read
 * from the main Inventory at each use and not kept here, so a redraw or a press sees the profile
 * as it is then. A press runs to its end in one call: record, grant, mark the profile dirty,
 * confirm, call back.
 */
#include "social/screens/worldboss/UIWorldBossRewardSlot.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/offline/WorldBossRewardData.h"
#include "social/screens/worldboss/WorldBossTiers.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UIWorldBossRewardSlot)

void UIWorldBossRewardSlot::Reflect(engine::TypeBuilder<UIWorldBossRewardSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_SlotTilteText", &UIWorldBossRewardSlot::m_SlotTilteText)
        .Field("m_ItemRect", &UIWorldBossRewardSlot::m_ItemRect)
        .Field("m_GetBtn", &UIWorldBossRewardSlot::m_GetBtn)
        .Field("m_ItemSlotTemplate", &UIWorldBossRewardSlot::m_ItemSlotTemplate)
        .Method("OnGetBtnPress", &UIWorldBossRewardSlot::OnGetBtnPress);
}

namespace {

constexpr int32_t kTopTitleText = 184;  // UIText: top-hit tier {0}
constexpr int32_t kAccTitleText = 183;  // UIText: accumulated tier {0}
const char* kReason = "WorldBossReward";

}  // namespace

void UIWorldBossRewardSlot::SetupPanel(int32_t damage, bool slotType, const RowList& resList,
                                       engine::Delegate<void()> callBack) {
    m_UpdateList = std::move(callBack);
    m_Damage = damage;
    m_WorldBossRewardList = resList;
    m_IsTopHit = slotType;
    // UpdateSlot reads m_Damage and m_IsTopHit, so they are set above it; in a reused row it would
    // otherwise draw the previous tier's title and button.
    UpdateSlot();
    SetupList(resList);
}

// Meeting the threshold exactly is enough: 900 points reach tier 900 but not 901. Without a main
// profile no tier is reached.
bool UIWorldBossRewardSlot::Reached() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && worldboss::Points(*inv, m_IsTopHit) >= m_Damage;
}

// Only the key is looked up; the bool stored with it is not read. Without a main profile this is
// false, and as Reached is false too, the button then shows but cannot be pressed.
bool UIWorldBossRewardSlot::IsTaken() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && worldboss::Taken(*inv, m_IsTopHit).contains(m_Damage);
}

void UIWorldBossRewardSlot::UpdateSlot() {
    const bool taken = IsTaken();
    if (worldboss::Present(this, m_GetBtn.Get(), "m_GetBtn")) {
        m_GetBtn->SetInteractable(Reached() && !taken);
        m_GetBtn->gameObject()->SetActive(!taken);
    }
    if (worldboss::Present(this, m_SlotTilteText.Get(), "m_SlotTilteText"))
        m_SlotTilteText->SetText(CompositeFormat::Format(
            TextResLang::get(TextResGroupEnum::UIText, m_IsTopHit ? kTopTitleText : kAccTitleText), m_Damage));
}

void UIWorldBossRewardSlot::SetupList(const RowList& resList) {
    // Hides all kept icons before showing one per row: going from 4 rows to 2 leaves the icons at
    // 2 and 3 hidden.
    for (const engine::Ref<UIInvItemSlot>& icon : m_ItemList)
        if (UIInvItemSlot* i = icon.Get()) i->gameObject()->SetActive(false);
    UIInvItemSlot* tmpl = m_ItemSlotTemplate.Get();
    engine::ScrollRect* view = m_ItemRect.Get();
    engine::Transform* content = view && view->m_Content.Get() ? view->m_Content.Get()->transform() : nullptr;
    for (size_t i = 0; i < resList.size(); ++i) {
        UIInvItemSlot* icon = i < m_ItemList.size() ? m_ItemList[i].Get() : nullptr;
        if (!icon) {
            // The template and the view are needed only to make a copy; kept icons are shown
            // without them. Returning here leaves the icons from this index on hidden.
            if (!worldboss::Present(this, tmpl, "m_ItemSlotTemplate") || !worldboss::Present(this, content, "m_ItemRect"))
                return;
            icon = engine::Instantiate(tmpl, content);
            icon->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
            icon->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
            // A kept entry that no longer yields an icon is replaced in place, so that icon i goes
            // on showing row i.
            if (i < m_ItemList.size())
                m_ItemList[i] = engine::Ref<UIInvItemSlot>(icon);
            else
                m_ItemList.emplace_back(icon);
        }
        icon->gameObject()->SetActive(true);
        icon->SetItemInfo(resList[i], true);
    }
}

// The type has to match one of the four strings exactly, so "Cash" would fall through to the last
// warning. The index serves only to name the row in a warning.
bool UIWorldBossRewardSlot::GrantRow(Inventory& inv, const WorldBossRewardData& row, bool topHit, size_t index) {
    const char* table = topHit ? OfflineResourceLoader::TopWorldBossRewardPath : OfflineResourceLoader::AccWorldBossRewardPath;
    const std::string type = row.ResourceType.value_or("");
    const auto warn = [&](const std::string& why) {
        engine::Log::Warning(std::string(table) + " tier " + std::to_string(row.Damage) + " row " +
                             std::to_string(index) + ": " + why + ", nothing granted");
    };
    if (type == "cash" || type == "goldcoin") {
        inv.addQuantityResource(type == "cash" ? QuantityResourceEnum::CASH : QuantityResourceEnum::GOLDCOIN, row.Qty,
                                std::string(kReason));
        return true;
    }
    if (type == "char") {
        CharInfo* def = inv.charInfoRes ? inv.charInfoRes->getCharInfo(row.ItemOrCharInfoId) : nullptr;
        if (!def) {
            warn("character " + std::to_string(row.ItemOrCharInfoId) + " has no definition");
            return false;
        }
        // Qty plays no part for a character: a row is one call with its own rare, quality and
        // level.
        inv.addCharAttrib(def, row.Rare, row.Quality, row.Level, true);
        return true;
    }
    if (type == "item") {
        InvItemInfo* def = inv.invItemInfoRes ? inv.invItemInfoRes->getItemInfo(row.ItemOrCharInfoId) : nullptr;
        if (!def) {
            warn("item " + std::to_string(row.ItemOrCharInfoId) + " has no definition");
            return false;
        }
        inv.addInvItemQty(def, row.Qty);
        return true;
    }
    warn("type \"" + type + "\" is not granted");
    return false;
}

void UIWorldBossRewardSlot::OnGetBtnPress() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !Reached() || IsTaken()) return;
    // Recorded before any row is granted, so that a press arriving later stops at the IsTaken
    // check above and cannot grant twice.
    if (m_IsTopHit)
        inv->SaveWorldBossTopReward(m_Damage);
    else
        inv->SaveWorldBossAccReward(m_Damage);
    PopupPanel::ResourceList shown;
    for (size_t i = 0; i < m_WorldBossRewardList.size(); ++i) {
        const std::shared_ptr<WorldBossRewardData>& row = m_WorldBossRewardList[i];
        // An empty entry is neither granted nor shown, but i still counts it, so a warning names
        // the row's place in the whole list.
        if (!row) continue;
        GrantRow(*inv, *row, m_IsTopHit, i);
        shown.push_back(row);
    }
    inv->IsDirty(true);
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say(std::string("worldboss: tier ") + (m_IsTopHit ? "top " : "acc ") + std::to_string(m_Damage) +
                            " taken");
    // Without a panel the grant stands and only the confirmation is left out.
    if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmGotResources(shown);
    // Called last, when the tier is already taken, so that whatever it redraws reads the new
    // state.
    if (m_UpdateList) m_UpdateList();
}
