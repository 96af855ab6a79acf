#pragma once
// UICardPanel — the card front of a character: art (or, on the weapon
// pages, the default weapon's art), name, level ("{0:D2}"), stars, battle
// point, the card and level-badge frames by rarity and the element icon.
// From a definition it shows the initial values and the battle point of a
// fresh character; from an owned character its own values. Every part but
// the labels' owners is optional.

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharElementType.h"
#include "progression/widgets/UICharRareImage.h"
#include "progression/widgets/UICharRareStarBar.h"

class CharAttrib;
class CharInfo;

class UICardPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICardPanel)
public:
    engine::Ref<engine::RawImage> m_CharCG;            // the card art
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::RawImage> m_WeaponCG;          // optional weapon art
    engine::Ref<engine::UIText> m_CharLevel;
    engine::Ref<UICharRareStarBar> m_RareBar;
    engine::Ref<engine::UIText> m_BattlePoint;
    engine::Ref<UICharRareImage> m_BackgroundColor;    // card frame
    engine::Ref<UICharRareImage> m_LevelBGColor;       // level badge frame
    engine::Ref<UICharElementType> m_TypeIcon;
    engine::Ref<engine::Animation> m_LevelUpAnimation; // optional, holds "levelup_Shake"
    engine::Ref<engine::AudioSource> m_LevelUpSFX;

    void SetCardDetail(CharInfo* info, bool showWeapon);
    void SetCardDetail(CharAttrib* attrib, bool showWeapon);
    void PlayLevelUpAnimation();
};
