/*
 * Shows the alternate transform skill of the selected character and raises its super-transform
 * step. UpdateDetails first picks between the normal and the locked group by whether the
 * definition has such a skill, then lays out the rank texts by step: a single line at the first
 * and last steps, current beside next in between. ExecuteUpgrade checks the character's level
 * before asking the inventory, and a level too low turns into a confirmation that can raise
 * upgradeLevelPressed. A successful step redraws through UpdateDetails, as does the inventory
 * event for this character.
 */
#include "progression/upgrade/UIUpgradeCharSuperTransformPanel.h"

#include <algorithm>

#include "combat/data/SkillInfo.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/cards/UICardPanel.h"
#include "progression/widgets/UICharRareImage.h"
#include "progression/upgrade/UpgradeParts.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIUpgradeCharSuperTransformPanel)

void UIUpgradeCharSuperTransformPanel::Reflect(engine::TypeBuilder<UIUpgradeCharSuperTransformPanel>& type) {
    using P = UIUpgradeCharSuperTransformPanel;
    type.Base<engine::Component>()
        .Field("m_CardPanel", &P::m_CardPanel)
        .Field("m_BackgroundColor", &P::m_BackgroundColor)
        .Field("m_NormalGroup", &P::m_NormalGroup)
        .Field("m_LockedGroup", &P::m_LockedGroup)
        .Field("m_TransformCG", &P::m_TransformCG)
        .Field("m_SkillTitle", &P::m_SkillTitle)
        .Field("m_SkillDesc", &P::m_SkillDesc)
        .Field("m_RankDesc", &P::m_RankDesc)
        .Field("m_UpgradeGroup", &P::m_UpgradeGroup)
        .Field("m_RankCurDesc", &P::m_RankCurDesc)
        .Field("m_RankNextDesc", &P::m_RankNextDesc)
        .Field("m_ButtonText", &P::m_ButtonText)
        .Field("m_ButtonEffect", &P::m_ButtonEffect)
        .Field("upgradeLevelPressed", &P::upgradeLevelPressed)
        .Method("ExecuteUpgrade", &P::ExecuteUpgrade);
}

using upgrade_parts::Put;
using upgrade_parts::Show;

namespace {
// 100 + damagePara3 of record `i`, or 100 when the skill has no such record.
int32_t PercentAt(const SkillInfo& skill, int32_t i) {
    // The negative test has to come first: an empty record list makes NextPercent pass -1, which
    // as size_t would be a huge index.
    if (i < 0 || static_cast<size_t>(i) >= skill.levelInfoArray.size()) return 100;
    return 100 + skill.levelInfoArray[static_cast<size_t>(i)].damagePara3;
}
std::string Text(TextResGroupEnum group, int32_t id) { return TextResLang::get(group, id); }
}  // namespace

// Step 0 has no record of its own and borrows record 0, so it previews what step 1 will give. Step
// 1 reads record 0 too, step 2 reads record 1.
int32_t UIUpgradeCharSuperTransformPanel::CurrentPercent(const SkillInfo& skill, int32_t step) {
    return PercentAt(skill, std::max(0, step - 1));
}

// Records are offset by one from steps, so index `step` is the record of the following step. With
// damagePara3 of 20, 35 and 50, step 1 gives 120 now and 135 next; step 3 is held at record 2 and
// gives 150.
int32_t UIUpgradeCharSuperTransformPanel::NextPercent(const SkillInfo& skill, int32_t step) {
    const auto n = static_cast<int32_t>(skill.levelInfoArray.size());
    return PercentAt(skill, std::min(n - 1, step));
}

// Only subscribes and draws nothing; the content comes from UpdateDetails. With no inventory the
// flag stays false and a later enabling tries again.
void UIUpgradeCharSuperTransformPanel::OnEnabled() {
    if (m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Add(
            engine::Delegate<void(int32_t)>(this, &UIUpgradeCharSuperTransformPanel::OnCharAttribUpdated));
        m_Subscribed = true;
    }
}

// The delegate is rebuilt from the same object and method that were given to Add.
void UIUpgradeCharSuperTransformPanel::OnDisabled() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance())
        inv->charAttribChanged.Remove(
            engine::Delegate<void(int32_t)>(this, &UIUpgradeCharSuperTransformPanel::OnCharAttribUpdated));
}

void UIUpgradeCharSuperTransformPanel::OnCharAttribUpdated(int32_t charInfoId) {
    if (m_Selected && m_Selected->charInfo && m_Selected->charInfo->charInfoId == charInfoId) UpdateDetails(m_Selected);
}

// The selection is stored before any check, so null clears it. Without a definition the widgets
// keep their last content.
void UIUpgradeCharSuperTransformPanel::UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib) {
    m_Selected = std::move(targetAttrib);
    CharAttrib* c = m_Selected.get();
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    if (!info) return;
    if (UICardPanel* card = m_CardPanel.Get()) card->SetCardDetail(c, false);
    if (UICharRareImage* frame = m_BackgroundColor.Get()) frame->SetByRare(c->charRare);
    const SkillInfo* skill = info->alternateTransformSkill.Get();
    Show(m_NormalGroup, skill != nullptr);
    Show(m_LockedGroup, skill == nullptr);
    // The locked group is now showing, and everything below reads the skill.
    if (!skill) return;
    if (engine::RawImage* art = m_TransformCG.Get()) {
        art->SetTexture(info->cardTransformGraphic());
        // The texture may be used with its own rectangle, which is applied only if the definition
        // has the reference; otherwise the image keeps the rectangle it had.
        if (info->cardTransformGraphicRef) art->SetUVRect(info->cardTransformGraphicRef->uvRect);
    }
    const int32_t step = c->superTransformLevel;
    const int32_t cur = CurrentPercent(*skill, step);
    const int32_t next = NextPercent(*skill, step);
    // Text 48 is a template that takes the skill's own detail text as its argument.
    Put(m_SkillDesc, CompositeFormat::Format(Text(TextResGroupEnum::Extra, 48),
                                             Text(TextResGroupEnum::SkillDetail, skill->skillDetailTextId)));
    const std::string name = Text(TextResGroupEnum::Skill, skill->skillNameId);
    const std::string rank = Text(TextResGroupEnum::Extra, 49);
    const bool last = step >= CharAttrib::SUPER_TRANSFORM_MAX_LEVEL;
    // At step 0 the title is the bare skill name; from step 1 on it carries the level, as in "LV.
    // 2" followed by the name.
    Put(m_SkillTitle, step <= 0 ? name : CompositeFormat::Format("LV. {0} {1}", step, name));
    // Before the last step the button names the character level required for the next one.
    Put(m_ButtonText, last ? Text(TextResGroupEnum::Extra, 51)
                           : CompositeFormat::Format(Text(TextResGroupEnum::Extra, 50), c->nextSuperTransformReqLevel()));
    // True for steps 1 and 2, where a current and a next rank both exist. Step 0 has no current
    // rank yet and step 3 has no next.
    const bool middle = step >= 1 && !last;
    if (middle) {
        Put(m_RankCurDesc, CompositeFormat::Format(rank, step, cur));
        Put(m_RankNextDesc, CompositeFormat::Format(rank, step + 1, next));
    } else {
        // Step 0 is written as rank 1, matching the record CurrentPercent reads for it.
        Put(m_RankDesc, CompositeFormat::Format(rank, step <= 0 ? 1 : step, cur));
    }
    // The single line and the two-line group are exclusive, so both are switched each time to undo
    // the layout of the previous step.
    if (engine::UIText* t = m_RankDesc.Get()) t->gameObject()->SetActive(!middle);
    Show(m_UpgradeGroup, middle);
    Show(m_ButtonEffect, !last);
}

void UIUpgradeCharSuperTransformPanel::ExecuteUpgrade() {
    const std::shared_ptr<CharAttrib> c = m_Selected;
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    // Step 3 is the last, so only steps 0 to 2 go on to the level check.
    if (!info || !info->alternateTransformSkill || c->superTransformLevel > 2) return;
    // Needs 30 + 10 × step: a character at level 35 passes at step 0 but at step 1 needs 40 and
    // gets the confirmation instead.
    if (c->level < c->nextSuperTransformReqLevel()) {
        // The callback holds an engine::Ref and not a bare pointer, because the popup may be
        // answered after this panel is gone; Get is then tested before the event is raised.
        if (PopupPanel* popups = PopupPanel::Instance())
            popups->ConfirmCustom(Text(TextResGroupEnum::Popup, 74), Text(TextResGroupEnum::Popup, 77),
                                  PopupPanel::Action([self = engine::Ref<UIUpgradeCharSuperTransformPanel>(this)] {
                                      if (UIUpgradeCharSuperTransformPanel* p = self.Get()) p->upgradeLevelPressed.Invoke();
                                  }));
        return;
    }
    Inventory* inv = Inventory::mainInstance();
    // Step and battle points are read before the upgrade changes the record, so that the report
    // can give the old step and the gain.
    const int32_t before = c->superTransformLevel;
    const int32_t oldBP = c->GetBattlePoint();
    // A refused upgrade stops here, with no animation, redraw or report.
    if (!inv || !inv->upgradeCharSuperTransformLevel(c->charUniqueId, true)) return;
    if (UICardPanel* card = m_CardPanel.Get()) card->PlayLevelUpAnimation();
    UpdateDetails(c);
    upgrade_parts::SayUpgrade("SUPER_TRANSFORM_UP", info->charInfoId, std::to_string(before),
                              std::to_string(c->superTransformLevel), c->GetBattlePoint() - oldBP);
}
