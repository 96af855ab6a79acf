/*
 * Registers the rival component's type and maps its name, party and levels to fields for loading
 * by reflection.
 */
#include "LadderRival.h"

#include "profile/defs/CharInfo.h"

BD_REGISTER_TYPE(LadderRival)

void LadderRival::Reflect(engine::TypeBuilder<LadderRival>& type) {
    type.Base<engine::Component>()
        .Field("m_PlayerName", &LadderRival::m_PlayerName)
        .Field("m_Party", &LadderRival::m_Party)
        .Field("m_Levels", &LadderRival::m_Levels);
}
