/*
 * Drives the upgrade hub: a list of characters, an index into it and the open tab decide what is
 * on screen. SetSelectedCharInfo builds the list from the select boxes; the arrows then move the
 * index and the tab buttons change m_PanelType, and each of these ends in RefreshDetail. That
 * method closes the detail panels, fills and opens the one for the tab, and updates buttons,
 * arrows and hints. Until the list has a character RefreshDetail returns at once, so
 * SetSelectedCharInfo has to come first. Inventory changes reach only the hints from here.
 */
#include "progression/upgrade/UIUpgradePanel.h"

#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "progression/boxes/UICharSelectBox.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/cards/UICardPanel.h"
#include "progression/unlock/UICharacterUnlockGroup.h"
#include "progression/upgrade/UIUpgradeCharGemPanel.h"
#include "progression/upgrade/UIUpgradeCharRarePanel.h"
#include "progression/upgrade/UIUpgradeCharSuperTransformPanel.h"
#include "progression/upgrade/UIUpgradeLevelPanels.h"
#include "ui/popups/MenuWalkReport.h"

using PanelType = UIUpgradePanel::UPGRADE_PANEL_TYPE;

void Reflect(engine::EnumBuilder<UIUpgradePanel::UPGRADE_PANEL_TYPE>& e) {
    // Counts on the enum values running from 0 to 5 without a gap. A new tab needs this bound
    // raised, along with a case in Name, a button in RefreshDetail and a case in its switch.
    for (int32_t i = 0; i <= 5; ++i) e.Value(UIUpgradePanel::Name(PanelType(i)), PanelType(i));
}

BD_REGISTER_TYPE(UIUpgradePanel::UPGRADE_PANEL_TYPE)
BD_REGISTER_TYPE(UIUpgradePanel)

void UIUpgradePanel::Reflect(engine::TypeBuilder<UIUpgradePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_PanelType", &UIUpgradePanel::m_PanelType)
        .Field("m_UnitCGPanel", &UIUpgradePanel::m_UnitCGPanel)
        .Field("m_UnitIndexPanel", &UIUpgradePanel::m_UnitIndexPanel)
        .Field("m_UnitLevelUpPanel", &UIUpgradePanel::m_UnitLevelUpPanel)
        .Field("m_UnitRareUpPanel", &UIUpgradePanel::m_UnitRareUpPanel)
        .Field("m_WeaponLevelUpPanel", &UIUpgradePanel::m_WeaponLevelUpPanel)
        .Field("m_UnitGemUpPanel", &UIUpgradePanel::m_UnitGemUpPanel)
        .Field("m_UnitSTUpPanel", &UIUpgradePanel::m_UnitSTUpPanel)
        .Field("m_UnitIndexBtn", &UIUpgradePanel::m_UnitIndexBtn)
        .Field("m_UnitLevelUpBtn", &UIUpgradePanel::m_UnitLevelUpBtn)
        .Field("m_UnitRareUpBtn", &UIUpgradePanel::m_UnitRareUpBtn)
        .Field("m_UnitWeaponLevelUpBtn", &UIUpgradePanel::m_UnitWeaponLevelUpBtn)
        .Field("m_UnitGemUpBtn", &UIUpgradePanel::m_UnitGemUpBtn)
        .Field("m_UnitSTUpBtn", &UIUpgradePanel::m_UnitSTUpBtn)
        .Field("m_UnitWeaponHints", &UIUpgradePanel::m_UnitWeaponHints)
        .Field("m_UnitLevelHints", &UIUpgradePanel::m_UnitLevelHints)
        .Field("m_UnitRareHints", &UIUpgradePanel::m_UnitRareHints)
        .Field("m_UnitGemHints", &UIUpgradePanel::m_UnitGemHints)
        .Field("m_UnitSTHints", &UIUpgradePanel::m_UnitSTHints)
        .Field("m_PrevUnitBtn", &UIUpgradePanel::m_PrevUnitBtn)
        .Field("m_NextUnitBtn", &UIUpgradePanel::m_NextUnitBtn)
        .Field("m_ShardSearchPanel", &UIUpgradePanel::m_ShardSearchPanel)
        .Field("m_CharOwnedCharPanel", &UIUpgradePanel::m_CharOwnedCharPanel)
        .Field("m_GemHintPanel", &UIUpgradePanel::m_GemHintPanel)
        .Field("m_STHintPanel", &UIUpgradePanel::m_STHintPanel)
        .Method("SetSelectedCharInfo", &UIUpgradePanel::SetSelectedCharInfo)
        .Method("SwitchToIndexPanel", &UIUpgradePanel::SwitchToIndexPanel)
        .Method("SwitchToUnitLevelUpPanel", &UIUpgradePanel::SwitchToUnitLevelUpPanel)
        .Method("SwitchToUnitRareUpPanel", &UIUpgradePanel::SwitchToUnitRareUpPanel)
        .Method("SwitchToWeaponLevelUpPanel", &UIUpgradePanel::SwitchToWeaponLevelUpPanel)
        .Method("SwitchToGemUpPanel", &UIUpgradePanel::SwitchToGemUpPanel)
        .Method("SwitchToSuperTransformUpPanel", &UIUpgradePanel::SwitchToSuperTransformUpPanel)
        .Method("SwitchToPrevChar", &UIUpgradePanel::SwitchToPrevChar)
        .Method("SwitchToNextChar", &UIUpgradePanel::SwitchToNextChar);
}

const char* UIUpgradePanel::Name(UPGRADE_PANEL_TYPE type) {
    switch (type) {
        case PanelType::INDEX: return "INDEX";
        case PanelType::LEVEL_UP: return "LEVEL_UP";
        case PanelType::RARE_UP: return "RARE_UP";
        case PanelType::WEAPON_LEVEL_UP: return "WEAPON_LEVEL_UP";
        case PanelType::GEM_UP: return "GEM_UP";
        case PanelType::SUPER_TRANSFORM_UP: return "SUPER_TRANSFORM_UP";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

namespace {
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// For references to a component, where the object to switch is the one that carries it; Show above
// takes the object itself. An unset reference is skipped in both.
template <class T>
void ShowPanel(const engine::Ref<T>& panel, bool shown) {
    if (T* p = panel.Get()) p->gameObject()->SetActive(shown);
}
}  // namespace

// Neither OnEnabled nor SetSelectedCharInfo resets the tab, so a newly selected character opens on
// the tab last used.
void UIUpgradePanel::OnCreated() { m_PanelType = PanelType::INDEX; }

void UIUpgradePanel::OnStarted() { m_Inited = true; }

void UIUpgradePanel::OnEnabled() {
    if (!m_Inited || m_Subscribed) return;
    // Without an Inventory m_Subscribed stays false, so a later enable can still subscribe; once
    // it is true, the check above prevents a second Add.
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UIUpgradePanel::RefreshHints));
        m_Subscribed = true;
    }
}

void UIUpgradePanel::OnDisabled() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance())
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UIUpgradePanel::RefreshHints));
}

// Rebuilds the list from the boxes as they are now, so characters added to the grid later appear
// only after another call. An id that matches no box leaves the index at 0, the first character.
void UIUpgradePanel::SetSelectedCharInfo(int32_t charInfoId) {
    m_CurrentIndex = 0;
    m_CharAttribList.clear();
    if (engine::Transform* grid = m_CharOwnedCharPanel.Get()) {
        for (UICharSelectBox* box : grid->gameObject()->GetComponentsInChildren<UICharSelectBox>(true)) {
            // Empty boxes are left out, so the list holds no null pointer and the arrows do not
            // stop on a blank entry.
            if (!box->m_TargetCharAttrib) continue;
            const CharInfo* info = box->m_TargetCharAttrib->charInfo.Get();
            // The size before the push is the index this character is about to get. With three
            // boxes, the second empty and the third a match, the index is 1 and not 2. If an id
            // occurs twice, the last one wins.
            if (info && info->charInfoId == charInfoId) m_CurrentIndex = static_cast<int32_t>(m_CharAttribList.size());
            m_CharAttribList.push_back(box->m_TargetCharAttrib);
        }
    }
    RefreshDetail();
}

void UIUpgradePanel::Switch(UPGRADE_PANEL_TYPE type) {
    m_PanelType = type;
    // Runs even when the tab is already open, so the call also serves as a refill.
    RefreshDetail();
}

void UIUpgradePanel::SwitchToIndexPanel() { Switch(PanelType::INDEX); }
void UIUpgradePanel::SwitchToUnitLevelUpPanel() { Switch(PanelType::LEVEL_UP); }
void UIUpgradePanel::SwitchToUnitRareUpPanel() { Switch(PanelType::RARE_UP); }
void UIUpgradePanel::SwitchToWeaponLevelUpPanel() { Switch(PanelType::WEAPON_LEVEL_UP); }

void UIUpgradePanel::SwitchToGemUpPanel() {
    // The tab is opened first, then the hint panel is shown if this is the first visit.
    Switch(PanelType::GEM_UP);
    FirstVisit(static_cast<int>(IntFlagEnum::GemHintShown), m_GemHintPanel.Get());
}

void UIUpgradePanel::SwitchToSuperTransformUpPanel() {
    Switch(PanelType::SUPER_TRANSFORM_UP);
    FirstVisit(static_cast<int>(IntFlagEnum::SuperTransformHintShown), m_STHintPanel.Get());
}

// Shows a hint panel once per profile flag: 0 means not shown yet. The flag is set even when no
// panel is assigned, so the hint then counts as shown. Without an Inventory nothing is shown or
// stored.
void UIUpgradePanel::FirstVisit(int flag, engine::GameObject* panel) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || inv->GetIntFlag(IntFlagEnum(flag)) != 0) return;
    Show(panel, true);
    inv->SetIntFlag(IntFlagEnum(flag), 1);
    // Marked dirty so that the flag reaches the save file with the next
    // frame's save, not only with whatever change comes next.
    inv->IsDirty(true);
}

void UIUpgradePanel::SwitchToPrevChar() {
    // May leave the index at -1; GetTargetAttrib, called by the refresh, brings it back into
    // range.
    --m_CurrentIndex;
    RefreshDetail();
}

void UIUpgradePanel::SwitchToNextChar() {
    ++m_CurrentIndex;
    RefreshDetail();
}

// Also repairs m_CurrentIndex, so it must run before the index is used on the list. With three
// characters, -1 becomes 2 and 3 becomes 0, which makes the arrows wrap around. An index further
// out goes to the nearest wrap and is not reduced by modulo. An empty list gives null and leaves
// the index alone.
CharAttrib* UIUpgradePanel::GetTargetAttrib() {
    if (m_CharAttribList.empty()) return nullptr;
    const auto n = static_cast<int32_t>(m_CharAttribList.size());
    if (m_CurrentIndex >= n) m_CurrentIndex = 0;
    if (m_CurrentIndex < 0) m_CurrentIndex = n - 1;
    return m_CharAttribList[static_cast<size_t>(m_CurrentIndex)].get();
}

void UIUpgradePanel::CloseAllDetailPanel() {
    ShowPanel(m_UnitIndexPanel, false);
    ShowPanel(m_UnitLevelUpPanel, false);
    ShowPanel(m_UnitRareUpPanel, false);
    ShowPanel(m_WeaponLevelUpPanel, false);
    ShowPanel(m_UnitGemUpPanel, false);
    ShowPanel(m_UnitSTUpPanel, false);
}

void UIUpgradePanel::RefreshDetail() {
    CharAttrib* c = GetTargetAttrib();
    if (!c) return;
    // Indexing works here because GetTargetAttrib has just put the index in range. The copy keeps
    // the character alive while the panels are filled, even if the list changes.
    const std::shared_ptr<CharAttrib> shared = m_CharAttribList[static_cast<size_t>(m_CurrentIndex)];
    // Closing the panels before opening one means the previous tab need not be remembered.
    CloseAllDetailPanel();
    if (UICardPanel* card = m_UnitCGPanel.Get()) {
        // The gem tab goes without the card, so the card is not filled there. On the weapon tab it
        // is told to show the weapon.
        card->gameObject()->SetActive(m_PanelType != PanelType::GEM_UP);
        if (m_PanelType != PanelType::GEM_UP) card->SetCardDetail(c, m_PanelType == PanelType::WEAPON_LEVEL_UP);
    }
    // Must follow the numeric order of UPGRADE_PANEL_TYPE, because the loop casts the position to
    // a tab. A swapped pair would disable the wrong button.
    const engine::Ref<engine::Button>* buttons[] = {&m_UnitIndexBtn,        &m_UnitLevelUpBtn, &m_UnitRareUpBtn,
                                                    &m_UnitWeaponLevelUpBtn, &m_UnitGemUpBtn,   &m_UnitSTUpBtn};
    for (int32_t i = 0; i < 6; ++i)
        if (engine::Button* b = buttons[i]->Get()) b->SetInteractable(PanelType(i) != m_PanelType);
    switch (m_PanelType) {
        case PanelType::INDEX:
            if (UICardBackPanel* p = m_UnitIndexPanel.Get()) {
                p->SetCardDetail(c);
                p->gameObject()->SetActive(true);
            }
            break;
        case PanelType::LEVEL_UP:
            if (UIUpgradeCharLevelPanel* p = m_UnitLevelUpPanel.Get()) {
                // The level panel's OnEnabled only hides its tips and subscribes, so this call is
                // what gives it a character. Filling before activation keeps the previous
                // character from showing.
                p->UpdateDetails(shared);
                p->gameObject()->SetActive(true);
            }
            break;
        case PanelType::RARE_UP:
            if (UIUpgradeCharRarePanel* p = m_UnitRareUpPanel.Get()) {
                p->UpdateDetails(shared);
                p->gameObject()->SetActive(true);
            }
            break;
        case PanelType::WEAPON_LEVEL_UP:
            if (UIUpgradeWeaponLevelPanel* p = m_WeaponLevelUpPanel.Get()) {
                p->UpdateDetails(shared);
                p->gameObject()->SetActive(true);
            }
            break;
        case PanelType::GEM_UP:
            // Activated first: the fill starts the wing routine, which runs only on an active object.
            if (UIUpgradeCharGemPanel* p = m_UnitGemUpPanel.Get()) {
                p->gameObject()->SetActive(true);
                p->UpdateDetails(shared);
            }
            break;
        case PanelType::SUPER_TRANSFORM_UP:
            if (UIUpgradeCharSuperTransformPanel* p = m_UnitSTUpPanel.Get()) {
                p->gameObject()->SetActive(true);
                p->UpdateDetails(shared);
            }
            break;
    }
    const CharInfo* info = c->charInfo.Get();
    if (UICharacterUnlockGroup* shards = m_ShardSearchPanel.Get()) {
        shards->SetLightMode(info ? info->charInfoId : 0);
        shards->ShowLightMode();
        // The group is prepared for this character but left hidden, so a change of tab or
        // character also closes it if it was open.
        shards->gameObject()->SetActive(false);
    }
    // With a single character both arrows would wrap back to it, so they are hidden.
    const bool arrows = m_CharAttribList.size() > 1;
    Show(m_PrevUnitBtn.Get(), arrows);
    Show(m_NextUnitBtn.Get(), arrows);
    // Has to come before the report below, since HintNames reads which marks are active.
    if (info) RefreshHints(info->charInfoId);
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say("hub: " + std::to_string(info ? info->charInfoId : 0) + " tab=" + Name(m_PanelType) +
                            " hints=" + HintNames() + " arrows=" + (arrows ? "on" : "off"));
}

// Serves both RefreshDetail and the inventory's change event. The event may name any character, so
// an id other than the one on display is ignored.
void UIUpgradePanel::RefreshHints(int32_t charInfoId) {
    CharAttrib* c = GetTargetAttrib();
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    Inventory* inv = Inventory::mainInstance();
    if (!info || !inv || info->charInfoId != charInfoId) return;
    // A character without a shard item counts as having 0 shards.
    const int32_t shards = info->shardItem ? inv->getItemQtyX(info->shardItem->itemId) : 0;
    // Having exactly the cost is enough: 30 shards against a cost of 30 light the mark, as long as
    // the rarity is below its maximum.
    const bool rare = shards >= c->nextRareShardCost() && c->charRare < info->maxRare;
    const bool level = inv->cash >= c->nextLevelCashCost() && c->level < c->levelLimit();
    const InvItemData* weapon = c->defaultWeaponData.get();
    // The pointer test comes first, so a character without a default weapon gets no hint and the
    // weapon is not read.
    const bool weaponHint = weapon && inv->cash >= weapon->nextLevelCashCost() && weapon->modLevel < weapon->modLevelLimit();
    bool gem = false;
    // One gem that can be raised is enough, so the loop stops at the first. The level test
    // precedes the cost, so no cost is asked for a gem already at GEM_MAX_LEVEL.
    for (int32_t type = 0; type < 4 && !gem; ++type) {
        const int32_t lv = c->charGemLevel[static_cast<size_t>(type)];
        gem = lv <= CharAttrib::GEM_MAX_LEVEL - 1 &&
              inv->getItemQtyX(GameConfig::GetGemItemIdByType(type)) >= CharAttrib::GetGemUpItemCost(lv);
    }
    // Level 2 is the last that can be raised: 2 passes the test and 3 does not. The character must
    // also have an alternate transform skill and the required level.
    const bool st = info->alternateTransformSkill && c->superTransformLevel <= 2 &&
                    c->level >= c->nextSuperTransformReqLevel();
    Show(m_UnitWeaponHints.Get(), weaponHint);
    Show(m_UnitLevelHints.Get(), level);
    Show(m_UnitRareHints.Get(), rare);
    Show(m_UnitGemHints.Get(), gem);
    Show(m_UnitSTHints.Get(), st);
}

// Lists the marks that are active on screen, not the conditions behind them, so an unassigned mark
// is missing even when its hint applies. Weapon and gem active give "weapon,gem", and none gives
// "-".
std::string UIUpgradePanel::HintNames() const {
    std::string out;
    const std::pair<const engine::Ref<engine::GameObject>*, const char*> marks[] = {
        {&m_UnitWeaponHints, "weapon"}, {&m_UnitLevelHints, "level"}, {&m_UnitRareHints, "rare"},
        {&m_UnitGemHints, "gem"},       {&m_UnitSTHints, "st"}};
    for (const auto& [mark, name] : marks)
        if (const engine::GameObject* go = mark->Get(); go && go->activeSelf()) out += (out.empty() ? "" : ",") + std::string(name);
    return out.empty() ? "-" : out;
}
