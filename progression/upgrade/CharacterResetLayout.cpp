/*
 * Hands the hub's current character to two panels once the fade-in has ended. FadeInFinish asks
 * the hub for the shown record, looks it up again in the inventory and passes the same shared
 * record to both UpdateDetails calls.
 */
#include "progression/upgrade/CharacterResetLayout.h"

#include <memory>

#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/upgrade/UIUpgradePanel.h"
#include "progression/upgrade/UIUpgradeQualityPanels.h"

BD_REGISTER_TYPE(CharacterResetLayout)

void CharacterResetLayout::Reflect(engine::TypeBuilder<CharacterResetLayout>& type) {
    type.Base<engine::Component>()
        .Field("m_Hub", &CharacterResetLayout::m_Hub)
        .Field("m_QualityPanel", &CharacterResetLayout::m_QualityPanel)
        .Field("m_ResetPanel", &CharacterResetLayout::m_ResetPanel)
        .Method("FadeInFinish", &CharacterResetLayout::FadeInFinish);
}

void CharacterResetLayout::FadeInFinish() {
    UIUpgradePanel* hub = m_Hub.Get();
    const CharAttrib* shown = hub ? hub->GetTargetAttrib() : nullptr;
    // The panels hold the profile's own record of the hub's character.
    const Inventory* inv = Inventory::mainInstance();
    // Stays null without a hub, an inventory or a shown character; the assigned panels are still
    // updated, with that null record.
    std::shared_ptr<CharAttrib> c = inv && shown ? inv->getCharAttrib(shown->charUniqueId) : nullptr;
    if (UIUpgradeCharQualityPanel* q = m_QualityPanel.Get()) q->UpdateDetails(c);
    if (UIUpgradeCharResetPanel* r = m_ResetPanel.Get()) r->UpdateDetails(c);
}
