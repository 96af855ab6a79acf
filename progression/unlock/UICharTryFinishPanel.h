#pragma once
// UICharTryFinishPanel — the battle scene's end of a character try: once a
// CharacterDemonstration battle is won or lost, the tried character's card
// with the player's goldcoin and its price, and an unlock for goldcoin.
// After an unlock, closing the card reveal leaves the battle (once).
//
// Hidden from its first frame on (it stays subscribed), it shows only at
// the end of a demonstration and stays hidden in every other battle. When it shows, the walk reporter
// gets "tryfinish: <charInfoId> goldcoin=<g> cost=<c>" (MenuWalkReport).

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"

class BattleLogicController;
class CharInfo;
class UICardGetEffectPanel;
class UICharElementType;
class UICharRareStarBar;
enum class QuantityResourceEnum : int32_t;

class UICharTryFinishPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICharTryFinishPanel)
public:
    static constexpr const char* UNLOCK_REASON = "UnlockCharacter";

    engine::Ref<engine::RawImage> m_CharCG;
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<UICharRareStarBar> m_RareBar;
    engine::Ref<UICharElementType> m_TypeIcon;
    engine::Ref<engine::UIText> m_CurrentCrystal;
    engine::Ref<engine::UIText> m_CostCrystal;
    engine::Ref<UICardGetEffectPanel> m_CardGetEffectPanel;
    engine::Ref<BattleLogicController> m_BattleLogic;
    engine::Ref<CharInfo> m_CharInfo;

    void OnDemoEnd();
    void SetCardDetail(CharInfo* d);
    void UnlockCharacter();
    void QuantityResourceChanged(QuantityResourceEnum type);

    void OnStarted() override;
    void OnDestroyed() override;

private:
    void LeaveBattle();
    bool m_ProfileHooked = false;
    bool m_ExitHooked = false;  // the reveal's close leaves the battle
    bool m_Left = false;        // the battle was left
};
