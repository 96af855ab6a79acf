#include "arena/data/CharInfo.h"

BD_REGISTER_TYPE(Zestrun::CharInfo)

namespace Zestrun {

void CharInfo::Reflect(engine::TypeBuilder<CharInfo>& type) {
    type.Field("charInfoId", &CharInfo::charInfoId).Field("nameId", &CharInfo::nameId);
}

}  // namespace Zestrun
