/*
 * Registers the guest table and turns one of its rows into a character record: the definition
 * gives the base record, then the row's level, rarity, weapon level and uses are written over it.
 */
#include "profile/defs/CharHelperInfoRes.h"

#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(CharHelperInfoRes::HelperType)
BD_REGISTER_TYPE(CharHelperInfoRes::HelperInfo)
BD_REGISTER_TYPE(CharHelperInfoRes)

void Reflect(engine::EnumBuilder<CharHelperInfoRes::HelperType>& e) {
    e.Value("NORMAL", CharHelperInfoRes::HelperType::NORMAL)
        .Value("VIP", CharHelperInfoRes::HelperType::VIP)
        .Value("USE_COUNT", CharHelperInfoRes::HelperType::USE_COUNT);
}

void CharHelperInfoRes::HelperInfo::Reflect(engine::TypeBuilder<HelperInfo>& type) {
    type.Field("m_HelperType", &HelperInfo::m_HelperType)
        .Field("m_TypeIndex", &HelperInfo::m_TypeIndex)
        .Field("m_CharInfo", &HelperInfo::m_CharInfo)
        .Field("m_Level", &HelperInfo::m_Level)
        .Field("m_Rare", &HelperInfo::m_Rare)
        .Field("m_WeaponLevel", &HelperInfo::m_WeaponLevel);
}

void CharHelperInfoRes::Reflect(engine::TypeBuilder<CharHelperInfoRes>& type) {
    type.Base<engine::Component>().Field("m_HelperInfoArray", &CharHelperInfoRes::m_HelperInfoArray);
}

std::shared_ptr<CharAttrib> CharHelperInfoRes::HelperInfo::GetCharAttrib() const {
    CharInfo* info = m_CharInfo.Get();
    auto c = CharAttrib::createCharAttrib(info);
    if (info) {
        // A row with m_Level 0 and m_Rare 3 gives the definition's initLevel but rarity 3.
        c->level = m_Level >= 1 ? m_Level : info->initLevel;
        c->charRare = m_Rare >= 1 ? m_Rare : info->initRare;
    }
    if (c->defaultWeaponData) c->defaultWeaponData->modLevel = m_WeaponLevel >= 2 ? m_WeaponLevel : 1;
    // The record's exp carries the uses of a USE_COUNT guest: m_TypeIndex 5 gives exp 5. Other
    // kinds get 0, so a VIP level is not taken for uses.
    c->exp = m_HelperType == HelperType::USE_COUNT ? m_TypeIndex : 0;
    return c;
}
