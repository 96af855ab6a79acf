/*
 * Builds a row of merge targets from the table that UIMergePanel provides and keeps a can-merge
 * hint on each. OnStarted makes one slot per usable entry, and SetCharInfo fills it and sets its
 * first hint. Later enables only recompute the hints, so the slots themselves don't follow changes
 * to the table. A click hands the target's id to the merge panel and then tells the listeners.
 */
#include "progression/merge/UIMergeIndexPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"
#include "profile/defs/CharInfo.h"
#include "progression/merge/UIMergePanel.h"

BD_REGISTER_TYPE(UIMergeButtonSlot)
BD_REGISTER_TYPE(UIMergeIndexPanel)

void UIMergeButtonSlot::Reflect(engine::TypeBuilder<UIMergeButtonSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_CharCG", &UIMergeButtonSlot::m_CharCG)
        .Field("m_CharName", &UIMergeButtonSlot::m_CharName)
        .Field("m_NewHints", &UIMergeButtonSlot::m_NewHints);
}

void UIMergeIndexPanel::Reflect(engine::TypeBuilder<UIMergeIndexPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ButtonParent", &UIMergeIndexPanel::m_ButtonParent)
        .Field("m_ButtonTemplate", &UIMergeIndexPanel::m_ButtonTemplate)
        .Field("m_MergePanel", &UIMergeIndexPanel::m_MergePanel)
        .Field("onMergeButtonPressed", &UIMergeIndexPanel::onMergeButtonPressed);
}

void UIMergeButtonSlot::SetCharInfo(CharInfo* charInfo) {
    m_Info = charInfo;
    // A null definition leaves the old picture and name in place, but the hint goes dark because
    // RefreshHints finds no target.
    if (charInfo) {
        if (engine::RawImage* cg = m_CharCG.Get()) {
            cg->SetTexture(charInfo->cardGraphic());
            if (charInfo->cardGraphicRef) cg->SetUVRect(charInfo->cardGraphicRef->uvRect);
        }
        if (engine::UIText* name = m_CharName.Get()) name->SetText(charInfo->DisplayName());
    }
    RefreshHints();
}

void UIMergeButtonSlot::RefreshHints() {
    engine::GameObject* hint = m_NewHints.Get();
    if (!hint) return;
    // Hidden first, so that a missing table, no target or no matching entry all end without a
    // hint.
    hint->SetActive(false);
    const auto* table = UIMergePanel::Table();
    if (!table || !m_Info) return;
    for (const auto& e : *table) {
        if (e.isDisabled || e.charInfo.Get() != m_Info.Get()) continue;
        hint->SetActive(UIMergePanel::CanMerge(e));
        // The first enabled entry decides alone: if a target has two and just the second can
        // merge, the hint stays hidden.
        return;
    }
}

void UIMergeIndexPanel::OnStarted() {
    const auto* table = UIMergePanel::Table();
    UIMergeButtonSlot* tmpl = m_ButtonTemplate.Get();
    engine::Transform* parent = m_ButtonParent.Get();
    if (table && tmpl && parent)
        for (const auto& e : *table) {
            if (!e.charInfo || e.isDisabled) continue;
            UIMergeButtonSlot* button = engine::Instantiate(tmpl, parent);
            if (!button) continue;
            button->gameObject()->SetActive(true);
            button->SetCharInfo(e.charInfo.Get());
            // The id is captured by value, so a click doesn't reach back into the table entry.
            const int32_t id = e.charInfo->charInfoId;
            if (engine::Button* b = button->gameObject()->GetComponent<engine::Button>())
                b->onClick().AddListener([this, id] {
                    // The target is selected before the event goes out, so listeners find it
                    // already set. Without a merge panel the event is still raised.
                    if (UIMergePanel* merge = m_MergePanel.Get()) merge->SetMergeInfoByTargetCharInfoId(id);
                    onMergeButtonPressed.Invoke();
                });
        }
    m_Inited = true;
}

void UIMergeIndexPanel::OnEnabled() {
    // Before OnStarted has finished there is nothing to refresh; new slots get their hint from
    // SetCharInfo.
    if (m_Inited) UpdateHints();
}

void UIMergeIndexPanel::UpdateHints() {
    engine::Transform* parent = m_ButtonParent.Get();
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (UIMergeButtonSlot* b = parent->GetChild(i)->gameObject()->GetComponent<UIMergeButtonSlot>()) b->RefreshHints();
}
