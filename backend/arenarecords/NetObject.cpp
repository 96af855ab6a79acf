/*
 * Reads the fields first, so listeners see the updated record.
 */
#include "backend/arenarecords/NetObject.h"

namespace Zestrun {

void NetObject::ReadFromJson(const JSONObjectPtr& json) {
    ReadFields(json);
    if (infoUpdated) infoUpdated.Invoke();
}

}  // namespace Zestrun
