/*
 * Fills the card front from a definition or from an owned character. The owned overload of
 * SetCardDetail first runs the definition overload for art, name and element, then overwrites
 * level, stars, battle point and frames with the character's own values. PlayLevelUpAnimation is
 * separate and changes none of the card's content.
 */
#include "progression/cards/UICardPanel.h"

#include <string>

#include "campaign/config/GameConfigManager.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"

BD_REGISTER_TYPE(UICardPanel)

void UICardPanel::Reflect(engine::TypeBuilder<UICardPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CharCG", &UICardPanel::m_CharCG)
        .Field("m_CharName", &UICardPanel::m_CharName)
        .Field("m_WeaponCG", &UICardPanel::m_WeaponCG)
        .Field("m_CharLevel", &UICardPanel::m_CharLevel)
        .Field("m_RareBar", &UICardPanel::m_RareBar)
        .Field("m_BattlePoint", &UICardPanel::m_BattlePoint)
        .Field("m_BackgroundColor", &UICardPanel::m_BackgroundColor)
        .Field("m_LevelBGColor", &UICardPanel::m_LevelBGColor)
        .Field("m_TypeIcon", &UICardPanel::m_TypeIcon)
        .Field("m_LevelUpAnimation", &UICardPanel::m_LevelUpAnimation)
        .Field("m_LevelUpSFX", &UICardPanel::m_LevelUpSFX)
        .Method("PlayLevelUpAnimation", &UICardPanel::PlayLevelUpAnimation);
}

namespace {
void Put(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}
// Pads to at least two digits: 5 gives "05", 120 stays "120".
std::string Level(int32_t level) { return CompositeFormat::Format("{0:D2}", level); }
}  // namespace

void UICardPanel::SetCardDetail(CharInfo* info, bool showWeapon) {
    if (!info) return;
    if (engine::RawImage* art = m_CharCG.Get()) {
        art->SetTexture(info->cardGraphic());
        // The texture may be one part of a larger image, so the definition's rectangle is applied
        // when it has one.
        if (info->cardGraphicRef) art->SetUVRect(info->cardGraphicRef->uvRect);
        // The art gets its texture even on the weapon pages, where it is only hidden.
        art->gameObject()->SetActive(!showWeapon);
    }
    Put(m_CharName, info->DisplayName());
    if (engine::RawImage* weapon = m_WeaponCG.Get())
        if (const InvItemInfo* w = info->defaultWeaponInfo.Get()) {
            weapon->SetTexture(w->cardGraphic());
            weapon->gameObject()->SetActive(showWeapon);
        }
    Put(m_CharLevel, Level(info->initLevel));
    if (UICharRareStarBar* bar = m_RareBar.Get()) {
        bar->m_RareStar(info->initRare);
        bar->m_MaxRareStar(info->maxRare);
    }
    if (UICharElementType* icon = m_TypeIcon.Get()) icon->SetByElementType(info->defaultDamageElementType);
    // A whole character record is made just to compute this number, so the label is tested first
    // to spare that work.
    if (m_BattlePoint)
        if (const std::shared_ptr<CharAttrib> fresh = CharAttrib::createCharAttrib(info))
            Put(m_BattlePoint, std::to_string(fresh->GetBattlePoint()));
    // The weapon pages use frame 0 in place of the character's initial rarity.
    const int32_t frame = showWeapon ? 0 : info->initRare;
    if (UICharRareImage* bg = m_BackgroundColor.Get()) bg->SetByRare(frame);
    if (UICharRareImage* bg = m_LevelBGColor.Get()) bg->SetByRare(frame);
}

void UICardPanel::SetCardDetail(CharAttrib* attrib, bool showWeapon) {
    if (!attrib) return;
    CharInfo* info = attrib->charInfo.Get();
    // Has to run first, or the definition's initial values would replace the owned ones. With a
    // null definition it returns at once, so art, name and element icon keep what they showed
    // before.
    SetCardDetail(info, showWeapon);
    Put(m_BattlePoint, std::to_string(attrib->GetBattlePoint()));
    if (UICharRareStarBar* bar = m_RareBar.Get()) {
        bar->m_RareStar(attrib->charRare);
        bar->m_MaxRareStar(info ? info->maxRare : 0);
    }
    if (UICharRareImage* bg = m_BackgroundColor.Get()) bg->SetByRare(attrib->charRare);
    if (UICharRareImage* bg = m_LevelBGColor.Get()) bg->SetByRare(attrib->charRare);
    const InvItemData* weapon = attrib->defaultWeaponData.get();
    // For a character at level 30 whose weapon has modLevel 7, the weapon pages show "07" and the
    // others "30"; without weapon data the character's level is used.
    Put(m_CharLevel, Level(showWeapon && weapon ? weapon->modLevel : attrib->level));
}

void UICardPanel::PlayLevelUpAnimation() {
    if (engine::Animation* shake = m_LevelUpAnimation.Get()) {
        // Stopped first so that a second level-up during the shake starts it from the beginning.
        shake->Stop();
        shake->Play("levelup_Shake");
    }
    if (engine::AudioSource* sfx = m_LevelUpSFX.Get())
        if (GameConfigManager::I()->EnableSFX->Value()) sfx->Play();
}
