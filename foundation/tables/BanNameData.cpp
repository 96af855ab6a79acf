/*
 * Registers the banned-word row type and reflects its one field as "banword".
 */
#include "foundation/tables/BanNameData.h"

BD_REGISTER_TYPE(BanNameData)

void BanNameData::Reflect(engine::TypeBuilder<BanNameData>& type) {
    type.Serializable().Field("banword", &BanNameData::banword);
}
