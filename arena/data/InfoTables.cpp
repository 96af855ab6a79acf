/*
 * Registers the three table components, each with the engine component base and its one record
 * array. The array is reflected as charInfoArray for characters but as infoArray for bullets and
 * stages.
 */
#include "arena/data/InfoTables.h"

BD_REGISTER_TYPE(Zestrun::CharInfoRes)
BD_REGISTER_TYPE(Zestrun::BulletInfoRes)
BD_REGISTER_TYPE(Zestrun::StageInfoRes)

namespace Zestrun {

void CharInfoRes::Reflect(engine::TypeBuilder<CharInfoRes>& type) {
    type.Base<engine::Component>().Field("charInfoArray", &CharInfoRes::charInfoArray);
}

void BulletInfoRes::Reflect(engine::TypeBuilder<BulletInfoRes>& type) {
    type.Base<engine::Component>().Field("infoArray", &BulletInfoRes::infoArray);
}

void StageInfoRes::Reflect(engine::TypeBuilder<StageInfoRes>& type) {
    type.Base<engine::Component>().Field("infoArray", &StageInfoRes::infoArray);
}

}  // namespace Zestrun
