/*
 * Describes a prize row to reflection as the fields of ResourceData plus GroupId.
 */
#include "backend/arena/ActivityPrizeData.h"

BD_REGISTER_TYPE(Zestrun::ActivityPrizeData)

namespace Zestrun {

void ActivityPrizeData::Reflect(engine::TypeBuilder<ActivityPrizeData>& type) {
    type.Base<ResourceData>().Field("GroupId", &ActivityPrizeData::GroupId);
}

}  // namespace Zestrun
