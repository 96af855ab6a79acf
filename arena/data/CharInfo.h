#pragma once
// Zestrun::CharInfo — one arena character of the character table: its id,
// name, prices, star bonuses, first gun and skills, its robot model and the
// figures of its transformed form.

#include <cstdint>
#include <vector>

#include "arena/data/IIndexedInfo.h"
#include "engine/anim/Animator.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/messages/UnitAttribEnum.h"

namespace Zestrun {

// The bonuses of one star level.
class CharStarAttrib {
    BD_REFLECT_RECORD(CharStarAttrib)

    int32_t hpAdd = 0;      // HP added at that star level
    int32_t damageAdd = 0;  // damage added at that star level
};

class CharInfo : public IIndexedInfo {
    BD_REFLECT_RECORD(CharInfo)

    static constexpr int32_t kTextGroupChar = 4;  // the text group of character names

    int32_t InfoId() const override { return charInfoId; }

    int32_t charInfoId = 0;  // the character's id (10006 the default, 10009 the tutorial unit)
    int32_t nameId = 0;      // text index of its name in the group Char
    engine::Ref<engine::Sprite> headIcon;
    engine::Ref<engine::Sprite> CardImage;
    int32_t unlockCost = 0;
    bool unlockCostType_GoldCoin = false;  // true: the price is in gold coins, false: in cash
    int32_t m_Rare = 0;
    int32_t m_InitStar = 0;
    int32_t m_MaxStar = 0;
    std::vector<CharStarAttrib> m_StarAttribs;  // by the unit's star level
    int32_t m_InitBulletInfoId = 0;            // the character's first gun
    std::vector<UnitAttribEnum> m_InitSkillAttribs;
    engine::Ref<engine::Animator> m_TempModelObject;       // the robot model
    engine::Ref<engine::Animator> m_TransformModelObject;  // the transformed form's model, optional
    int32_t m_TransformDuration = 0;
    int32_t m_TransformCoolDown = 0;
    int32_t m_TransformMoveSpeedGain = 0;
    int32_t m_TransformHPRecoverPercent = 0;
    int32_t m_TransformLandmineInfoId = 0;
    int32_t m_TransformDamageGain = 0;
    int32_t m_TransformDamageResist = 0;
    int32_t m_TransformDamageReflectPercent = 0;
    int32_t m_TransformAuraDamage = 0;
    bool m_TransformIgnoreLandmine = false;
    bool m_TransformIgnoreTrap = false;
    int32_t m_TransformTeamMoveSpeedGain = 0;
    int32_t m_TransformTeamHPRecoverPercent = 0;
    int32_t m_TransformTeamDamageGain = 0;
    engine::Ref<engine::GameObject> m_TransformEffectTemplate;  // the transformation's effect
};

}  // namespace Zestrun
