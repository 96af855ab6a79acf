/*
 * Shows one material character of a merge and works out what it still needs: unlocking, more
 * stars, or nothing. m_CharInfo puts the slot in its locked look, and SetByCharAttrib starts from
 * that and overlays the owned look. SetMaxStarDisplay sets the star goal on the bar. The state is
 * not stored but derived from the owned record and the bar, so each of these setters ends with
 * UpdateDisplayMode to bring the button in line. A tap then opens the popup that fits the state.
 */
#include "progression/merge/UIMergeMaterialSlot.h"

#include <algorithm>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/RawImage.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/merge/UIMergePanel.h"
#include "progression/widgets/UICharRareStarBar.h"
#include "ui/widgets/UIFaceIcon.h"

BD_REGISTER_TYPE(UIMergeMaterialSlot)

void UIMergeMaterialSlot::Reflect(engine::TypeBuilder<UIMergeMaterialSlot>& type) {
    using S = UIMergeMaterialSlot;
    type.Base<engine::Component>()
        .Field("m_FaceIcon", &S::m_FaceIcon)
        .Field("m_UnitName", &S::m_UnitName)
        .Field("m_UnitLevel", &S::m_UnitLevel)
        .Field("m_LockedGroup", &S::m_LockedGroup)
        .Field("m_RareStarBar", &S::m_RareStarBar)
        .Field("m_BaseButton", &S::m_BaseButton)
        .Field("m_GrayScaleMaterial", &S::m_GrayScaleMaterial)
        .Field("m_TriggerMenu", &S::m_TriggerMenu)
        .Method("OnButtonClicked", &S::OnButtonClicked);
}

const char* MergeSlotStateName(UIMergeMaterialSlot::MergeSlotState state) {
    switch (state) {
        case UIMergeMaterialSlot::MergeSlotState::READY_TO_MERGE: return "READY_TO_MERGE";
        case UIMergeMaterialSlot::MergeSlotState::NEED_UPGRADE_RARE: return "NEED_UPGRADE_RARE";
        case UIMergeMaterialSlot::MergeSlotState::NEED_UNLOCK: return "NEED_UNLOCK";
    }
    return "?";
}

namespace {
// These helpers skip references that are not set, so a slot may lack any of these parts.
void Put(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
void FaceMaterial(const engine::Ref<UIFaceIcon>& face, engine::Material* material) {
    if (UIFaceIcon* f = face.Get())
        if (engine::RawImage* image = f->m_FaceIcon.Get()) image->SetMaterial(material);
}
}  // namespace

// Without a star bar both counts are 0, so an owned character then counts as ready.
int32_t UIMergeMaterialSlot::Stars() const { return m_RareStarBar ? m_RareStarBar->m_RareStar() : 0; }
int32_t UIMergeMaterialSlot::MaxStars() const { return m_RareStarBar ? m_RareStarBar->m_MaxRareStar() : 0; }

void UIMergeMaterialSlot::m_CharInfo(CharInfo* info) {
    // Dropping the record makes the state NEED_UNLOCK, whatever the slot showed before.
    m_Owned.reset();
    m_MyCharInfo = info;
    if (info) {
        if (UIFaceIcon* face = m_FaceIcon.Get()) face->SetCharInfo(info);
        Put(m_UnitName, info->DisplayName());
        Put(m_UnitLevel, std::string());
        FaceMaterial(m_FaceIcon, m_GrayScaleMaterial.Get());
        Show(m_LockedGroup, true);
        if (UICharRareStarBar* bar = m_RareStarBar.Get()) bar->gameObject()->SetActive(false);
    }
    gameObject()->SetActive(info != nullptr);
    UpdateDisplayMode();
}

void UIMergeMaterialSlot::SetByCharAttrib(std::shared_ptr<CharAttrib> targetCharAttrib) {
    if (!targetCharAttrib) return;
    // This clears m_Owned and applies the locked look, so it must come before the owned settings
    // below. The by-value parameter keeps the record alive meanwhile, even if it is the one the
    // slot already held.
    m_CharInfo(targetCharAttrib->charInfo.Get());
    FaceMaterial(m_FaceIcon, nullptr);
    Show(m_LockedGroup, false);
    if (UIFaceIcon* face = m_FaceIcon.Get()) face->SetCharAttrib(targetCharAttrib.get());
    Put(m_UnitLevel, std::to_string(targetCharAttrib->level));
    if (UICharRareStarBar* bar = m_RareStarBar.Get()) {
        bar->gameObject()->SetActive(true);
        // The bar keeps its present maximum unless the character has more stars: maximum 5 with 3
        // stars stays 5, with 6 stars it becomes 6.
        const int32_t max = std::max(bar->m_MaxRareStar(), targetCharAttrib->charRare);
        bar->m_RareStar(targetCharAttrib->charRare);
        bar->m_MaxRareStar(max);
    }
    // Moved last, since the lines above still read the record through the parameter.
    m_Owned = std::move(targetCharAttrib);
    UpdateDisplayMode();
}

void UIMergeMaterialSlot::SetMaxStarDisplay(int32_t maxStar) {
    if (UICharRareStarBar* bar = m_RareStarBar.Get()) {
        // The goal is capped by what the character can reach: maxStar 5 with maxRare 4 gives 4. An
        // owned character already above maxStar raises it instead: 6 stars against 5 gives 6.
        int32_t max = std::min(maxStar, m_MyCharInfo ? m_MyCharInfo->maxRare : maxStar);
        if (m_Owned && m_Owned->charRare > maxStar) max = m_Owned->charRare;
        bar->m_MaxRareStar(max);
    }
    UpdateDisplayMode();
}

UIMergeMaterialSlot::MergeSlotState UIMergeMaterialSlot::m_DisplayMode() const {
    if (!m_Owned) return MergeSlotState::NEED_UNLOCK;
    // Compares the bar's numbers, not the record's, so the result depends on the last maximum set:
    // 3 stars of 5 need an upgrade, 3 of 3 are ready.
    if (Stars() < MaxStars()) return MergeSlotState::NEED_UPGRADE_RARE;
    return MergeSlotState::READY_TO_MERGE;
}

void UIMergeMaterialSlot::UpdateDisplayMode() {
    // A ready slot has nothing left to open, so its button is turned off; OnButtonClicked ignores
    // that state as well.
    if (engine::Button* b = m_BaseButton.Get()) b->SetInteractable(m_DisplayMode() != MergeSlotState::READY_TO_MERGE);
    if (engine::UIText* name = m_UnitName.Get()) name->SetColor(engine::Color::white);
}

void UIMergeMaterialSlot::OnButtonClicked() {
    UIMergePanel* screen = m_TriggerMenu.Get();
    const CharInfo* info = m_MyCharInfo.Get();
    if (!screen || !info) return;
    switch (m_DisplayMode()) {
        case MergeSlotState::NEED_UNLOCK: screen->PopupUnlockPanel(info->charInfoId); break;
        case MergeSlotState::NEED_UPGRADE_RARE: screen->PopupUpgradeCharRarePanel(info->charInfoId); break;
        case MergeSlotState::READY_TO_MERGE: break;
    }
}

int UIMergeMaterialSlot::CompareTo(const UIMergeMaterialSlot& b) const {
    const CharInfo* x = m_MyCharInfo.Get();
    const CharInfo* y = b.m_MyCharInfo.Get();
    if (!x || !y) return 0;
    const int mx = static_cast<int>(m_DisplayMode()), my = static_cast<int>(b.m_DisplayMode());
    // The state with the larger enum value sorts first.
    if (mx != my) return mx > my ? -1 : 1;
    // Equal states mean both slots are owned or neither is, so stars are skipped just for locked
    // pairs. Fewer stars come first: 2 before 4. Ties fall to the lower initRare, then the lower
    // id.
    if (m_Owned && b.m_Owned && m_Owned->charRare != b.m_Owned->charRare)
        return m_Owned->charRare < b.m_Owned->charRare ? -1 : 1;
    if (x->initRare != y->initRare) return x->initRare < y->initRare ? -1 : 1;
    if (x->charInfoId != y->charInfoId) return x->charInfoId < y->charInfoId ? -1 : 1;
    return 0;
}
