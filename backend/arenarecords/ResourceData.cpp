/*
 * Registers the reward entry for reflection, with its two fields under their own names.
 */
#include "backend/arenarecords/ResourceData.h"

BD_REGISTER_TYPE(Zestrun::ResourceData)

namespace Zestrun {

void ResourceData::Reflect(engine::TypeBuilder<ResourceData>& type) {
    type.Field("ResourceType", &ResourceData::ResourceType).Field("ResourceId", &ResourceData::ResourceId);
}

}  // namespace Zestrun
