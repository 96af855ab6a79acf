/*
 * Shows the world boss rewards on two tabs, the week's best and the week's total, with one row per
 * damage threshold. Opening, switching tabs and a row's refresh all end in UpdatePopup, which
 * stores the tab in m_IsTopHit, updates the tabs, red points and points text, and lets SetupList
 * fill and order the rows. SetupList and sortDisplayInfo read m_IsTopHit, so it must be stored
 * before they run. Both tabs share one list of rows, which is reused on each redraw.
 */
#include "social/screens/worldboss/UIWorldBossRewardPopup.h"

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "social/screens/ladder/LadderWidgets.h"
#include "social/screens/worldboss/UIWorldBossRewardSlot.h"
#include "social/screens/worldboss/WorldBossTiers.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIWorldBossRewardPopup)

void UIWorldBossRewardPopup::Reflect(engine::TypeBuilder<UIWorldBossRewardPopup>& type) {
    type.Base<engine::Component>()
        .Field("m_TopHitTab", &UIWorldBossRewardPopup::m_TopHitTab)
        .Field("m_AccHitTab", &UIWorldBossRewardPopup::m_AccHitTab)
        .Field("m_TopHitRedPoint", &UIWorldBossRewardPopup::m_TopHitRedPoint)
        .Field("m_AccHitRedPoint", &UIWorldBossRewardPopup::m_AccHitRedPoint)
        .Field("m_TopHitTabText", &UIWorldBossRewardPopup::m_TopHitTabText)
        .Field("m_AccHitTabText", &UIWorldBossRewardPopup::m_AccHitTabText)
        .Field("m_ScrollRect", &UIWorldBossRewardPopup::m_ScrollRect)
        .Field("m_CurText", &UIWorldBossRewardPopup::m_CurText)
        .Field("m_SlotTemplate", &UIWorldBossRewardPopup::m_SlotTemplate)
        .Method("Show", &UIWorldBossRewardPopup::Show)
        .Method("Hide", &UIWorldBossRewardPopup::Hide)
        .Method("SwicthToTopHit", &UIWorldBossRewardPopup::SwicthToTopHit)
        .Method("SwicthToAccHit", &UIWorldBossRewardPopup::SwicthToAccHit)
        .Method("updateCallBack", &UIWorldBossRewardPopup::updateCallBack);
}

namespace {

constexpr int32_t kTopCurText = 186;  // UIText: the week's best
constexpr int32_t kAccCurText = 187;  // UIText: the week's total

void Colour(const engine::Ref<engine::UIText>& text, const engine::Color& c) {
    if (engine::UIText* t = text.Get()) t->SetColor(c);
}

}  // namespace

// The popup starts on the tab of the week's total.
void UIWorldBossRewardPopup::OnStarted() { UpdatePopup(false); }

// Only switches the object on. OnStarted makes the first fill; after that the popup reopens on its
// last tab with its rows as last drawn, until UpdatePopup runs again.
void UIWorldBossRewardPopup::Show() { gameObject()->SetActive(true); }
void UIWorldBossRewardPopup::Hide() { gameObject()->SetActive(false); }

void UIWorldBossRewardPopup::SwicthToTopHit() { UpdatePopup(true); }
void UIWorldBossRewardPopup::SwicthToAccHit() { UpdatePopup(false); }
void UIWorldBossRewardPopup::updateCallBack() { UpdatePopup(m_IsTopHit); }

void UIWorldBossRewardPopup::UpdatePopup(bool isTopHit) {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    m_IsTopHit = isTopHit;
    // The shown tab's button is switched off and the other one on, so a press always means a
    // change of tab.
    if (engine::Button* b = m_TopHitTab.Get()) b->SetInteractable(!isTopHit);
    if (engine::Button* b = m_AccHitTab.Get()) b->SetInteractable(isTopHit);
    // Both red points are refreshed whichever tab is shown, so an open reward on the other tab is
    // marked too.
    ladder_ui::SetShown(m_TopHitRedPoint.Get(), worldboss::TierOpen(worldboss::Table(true), inv->weeklyWorldBossTopPoint,
                                                                    inv->m_WorldBossTopReward));
    ladder_ui::SetShown(m_AccHitRedPoint.Get(), worldboss::TierOpen(worldboss::Table(false), inv->weeklyWorldBossAccPoint,
                                                                    inv->m_WorldBossAccReward));
    if (worldboss::Present(this, m_CurText.Get(), "m_CurText"))
        m_CurText->SetText(TextResLang::get(TextResGroupEnum::UIText, isTopHit ? kTopCurText : kAccCurText) +
                           std::to_string(worldboss::Points(*inv, isTopHit)));
    Colour(m_TopHitTabText, isTopHit ? engine::Color::white : engine::Color::gray);
    Colour(m_AccHitTabText, isTopHit ? engine::Color::gray : engine::Color::white);
    SetupList(worldboss::Table(isTopHit));
    Report();
}

void UIWorldBossRewardPopup::SetupList(const WorldBossRewardMap& resList) {
    // The tabs may differ in length: after 10 rows on one tab and 6 on the other, the last four
    // have to stay hidden.
    for (const engine::Ref<UIWorldBossRewardSlot>& row : m_SlotList)
        if (UIWorldBossRewardSlot* r = row.Get()) r->gameObject()->SetActive(false);
    // Rows lost with their objects are dropped: the list holds live rows only.
    std::erase_if(m_SlotList, [](const engine::Ref<UIWorldBossRewardSlot>& r) { return !r.Get(); });
    if (resList) {
        UIWorldBossRewardSlot* tmpl = m_SlotTemplate.Get();
        engine::ScrollRect* view = m_ScrollRect.Get();
        engine::Transform* content = view && view->m_Content.Get() ? view->m_Content.Get()->transform() : nullptr;
        const engine::Delegate<void()> refresh(this, &UIWorldBossRewardPopup::updateCallBack);
        size_t i = 0;
        for (const auto& [threshold, rows] : *resList) {
            // Lost rows were erased above, so a missing row means that i is at the list's end, and
            // the new row is appended at exactly that index.
            UIWorldBossRewardSlot* row = i < m_SlotList.size() ? m_SlotList[i].Get() : nullptr;
            if (!row) {
                // Leaves the loop but not the method, so the rows filled so far are still put in
                // order below.
                if (!worldboss::Present(this, tmpl, "m_SlotTemplate") || !worldboss::Present(this, content, "m_ScrollRect"))
                    break;
                row = engine::Instantiate(tmpl, content);
                row->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
                row->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
                m_SlotList.emplace_back(row);
            }
            row->gameObject()->SetActive(true);
            // The row gets updateCallBack as its refresh, which redraws the popup on the tab it is
            // showing.
            row->SetupPanel(threshold, m_IsTopHit, rows, refresh);
            ++i;
        }
    }
    // The references are followed without a test, which relies on the erase above. Hidden rows are
    // sorted along with the others. The order changes between redraws, so a row object is not tied
    // to one threshold and is set up afresh each time.
    std::stable_sort(m_SlotList.begin(), m_SlotList.end(),
                     [this](const engine::Ref<UIWorldBossRewardSlot>& a, const engine::Ref<UIWorldBossRewardSlot>& b) {
                         return sortDisplayInfo(*a.Get(), *b.Get()) < 0;
                     });
    // Sorting the list moves nothing on screen; the sibling indexes carry the order over to the
    // row objects.
    for (size_t i = 0; i < m_SlotList.size(); ++i) m_SlotList[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

int32_t UIWorldBossRewardPopup::sortDisplayInfo(const UIWorldBossRewardSlot& x, const UIWorldBossRewardSlot& y) const {
    const Inventory* inv = Inventory::mainInstance();
    // Without an inventory all rows compare equal, and the stable sort keeps their order.
    if (!inv) return 0;
    const std::map<int32_t, bool>& taken = worldboss::Taken(*inv, m_IsTopHit);
    const int32_t points = worldboss::Points(*inv, m_IsTopHit);
    // The presence of the threshold as a key counts as taken; the bool stored with it is not read.
    const bool xTaken = taken.contains(x.m_Damage), yTaken = taken.contains(y.m_Damage);
    // Taken rows go last, then reached ones come before unreached, then lower thresholds first.
    // With 500 points and 100 already taken, the thresholds 100, 300, 400 and 800 are shown as
    // 300, 400, 800, 100.
    if (xTaken != yTaken) return xTaken ? 1 : -1;
    const bool xReached = points >= x.m_Damage, yReached = points >= y.m_Damage;
    if (xReached != yReached) return xReached ? -1 : 1;
    return x.m_Damage < y.m_Damage ? -1 : (x.m_Damage > y.m_Damage ? 1 : 0);
}

void UIWorldBossRewardPopup::Report() const {
    if (!MenuWalkReport::Listening()) return;
    std::string rows;
    for (const engine::Ref<UIWorldBossRewardSlot>& r : m_SlotList) {
        const UIWorldBossRewardSlot* row = r.Get();
        if (!row || !row->gameObject()->activeSelf()) continue;
        // Taken is tested first, because a taken row has usually been reached as well and would
        // otherwise be reported as open.
        const char* state = row->IsTaken() ? "taken" : (row->Reached() ? "open" : "locked");
        rows += (rows.empty() ? "" : ", ") + std::to_string(row->m_Damage) + " " + state;
    }
    MenuWalkReport::Say(std::string("worldboss: rewards tab ") + (m_IsTopHit ? "top" : "acc") + ", rows " +
                        (rows.empty() ? std::string("-") : rows));
}
