#pragma once
// CharHelperInfoRes — the authored table of guest characters (helpers): the
// guests the VIP levels lend for every battle, and rows the game grants with
// a number of uses. A row makes a character record on demand; the profile
// numbers its guests itself (from 40000).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class CharInfo;
class CharAttrib;

class CharHelperInfoRes : public engine::Component {
    BD_REFLECT_OBJECT(CharHelperInfoRes)
public:
    enum class HelperType : int32_t { NORMAL = 0, VIP = 1, USE_COUNT = 2 };

    struct HelperInfo {
        BD_REFLECT_RECORD(HelperInfo)

        HelperType m_HelperType = HelperType::NORMAL;  // what kind of guest the row is
        int32_t m_TypeIndex = 0;                       // VIP: the VIP level needed; USE_COUNT: the uses
        engine::Ref<CharInfo> m_CharInfo;              // the character's definition
        int32_t m_Level = 0;                           // level; below 1: the definition's
        int32_t m_Rare = 0;                            // rarity; below 1: the definition's
        int32_t m_WeaponLevel = 0;                     // default weapon level; below 2: 1

        // The guest's character record (no unique id yet).
        std::shared_ptr<CharAttrib> GetCharAttrib() const;
    };

    std::vector<HelperInfo> m_HelperInfoArray;  // the rows, in table order
};
void Reflect(engine::EnumBuilder<CharHelperInfoRes::HelperType>& e);
